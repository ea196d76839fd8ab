#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "project/release.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"

namespace release {

// Moments of the monotonic clock, so that changes of the wall clock do not move the windows.
using Moment = std::chrono::steady_clock::time_point;
// The monotonic clock; tests pass their own.
using Clock = std::function<Moment()>;

// A recorded release is reused without a request while younger than this.
inline constexpr std::chrono::seconds reuse_window{300};
// A recorded release that is not held approves downloads while younger than this.
inline constexpr std::chrono::seconds approval_window{900};

// Age in whole seconds (a part of a second does not count).
std::chrono::seconds age(Moment recorded, Moment now);

// The releases shown to the user, by repository text exactly as the caller wrote it
// (byte-exact, so texts that differ in letter case are different keys). One entry per text;
// an expired entry stays until it is replaced or removed. Values are copied in and out.
class ApprovalMap {
 public:
  // The release recorded for repo when it is younger than `reuse_window`.
  std::optional<Release> fresh(std::string_view repo, Moment now) const;
  // The release recorded for repo when it is younger than `approval_window` and not held.
  std::optional<Release> approving(std::string_view repo, Moment now) const;

  // Inserts or replaces repo's entry.
  void record(std::string_view repo, Moment at, Release release);
  void remove(std::string_view repo);
  void clear();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Moment at;
    Release release;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  const Entry* find(std::string_view repo) const;

  std::unordered_map<std::string, Entry, TextHash, std::equal_to<>> entries_;
};

// The map behind its own mutex; when taken together with the storage lock, the storage lock
// is taken first.
using Approvals = runtime::Poisonable<ApprovalMap>;

// A copy of the release the user was shown for repo less than 900 s before `now` and that is
// not held; "请重新打开软件详情，确认最新版本后再试" otherwise, "数据暂时不可用" when the
// map's lock is poisoned. Leaves the entry as it is. Safe from any thread.
Result<Release> approved(Approvals& approvals, std::string_view repo, Moment now);

// Forgets every recorded release, after a new catalog was stored; "数据暂时不可用" when the
// map's lock is poisoned. Safe from any thread.
Status forget_all(Approvals& approvals);

}  // namespace release
