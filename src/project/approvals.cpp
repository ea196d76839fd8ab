/*
 * Remembers the release recorded for a repository and decides how long that record counts. `fresh`
 * answers within the shorter window whether or not the release is held; `approving` answers within
 * the longer one only if it is not held. At 600 s, for example, `fresh` yields nothing while
 * `approving` still can. The free functions take the map's lock before touching it.
 */
#include "project/approvals.h"

#include <utility>

#include "store/lock.h"

namespace release {

std::chrono::seconds age(Moment recorded, Moment now) {
  // The cast truncates, so 899.9 s counts as 899 and is still inside a 900 s window; exactly 900 s
  // is outside.
  return std::chrono::duration_cast<std::chrono::seconds>(now - recorded);
}

const ApprovalMap::Entry* ApprovalMap::find(std::string_view repo) const {
  const auto found = entries_.find(repo);
  return found == entries_.end() ? nullptr : &found->second;
}

std::optional<Release> ApprovalMap::fresh(std::string_view repo, Moment now) const {
  const Entry* entry = find(repo);
  if (entry == nullptr || age(entry->at, now) >= reuse_window) return std::nullopt;
  return entry->release;
}

std::optional<Release> ApprovalMap::approving(std::string_view repo, Moment now) const {
  const Entry* entry = find(repo);
  if (entry == nullptr || age(entry->at, now) >= approval_window || entry->release.held) {
    return std::nullopt;
  }
  return entry->release;
}

void ApprovalMap::record(std::string_view repo, Moment at, Release release) {
  // Replacing an entry also replaces its time, so both windows start again.
  entries_.insert_or_assign(std::string(repo), Entry{at, std::move(release)});
}

void ApprovalMap::remove(std::string_view repo) {
  if (const auto found = entries_.find(repo); found != entries_.end()) entries_.erase(found);
}

void ApprovalMap::clear() {
  entries_.clear();
}

Result<Release> approved(Approvals& approvals, std::string_view repo, Moment now) {
  auto map = lock_storage(approvals);
  if (!map) return std::move(map).take_error();
  std::optional<Release> release = (*map)->approving(repo, now);
  if (!release) return fail("请重新打开软件详情，确认最新版本后再试");
  return std::move(*release);
}

Status forget_all(Approvals& approvals) {
  auto map = lock_storage(approvals);
  if (!map) return std::move(map).take_error();
  (*map)->clear();
  return {};
}

}  // namespace release
