#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

#include "net/curl_handles.h"

namespace net {

// A transfer handle and the multi handle that drives it. The multi handle keeps the
// connections its transfers left open, so a pair handed out again reuses them.
struct Handles {
  curl::Easy easy;
  curl::Multi multi;
};

// The idle handle pairs of one client. A pair is used by one request at a time and comes back
// only after a transfer that ended cleanly, so a connection that failed, was cut or was left in
// the middle of an answer is never used again. Safe from any thread.
class HandlePool {
 public:
  explicit HandlePool(std::size_t keep = 8) : keep_(keep) {}

  // An idle pair with its transfer options reset, or a new one; throws std::bad_alloc when
  // libcurl cannot make one.
  Handles take();
  // Keeps the pair for the next request, unless enough are kept already. The transfer must be
  // detached from its multi handle.
  void give_back(Handles handles);

 private:
  const std::size_t keep_;
  std::mutex mutex_;
  std::vector<Handles> idle_;
};

}  // namespace net
