#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "fakes/fake_host.h"

namespace fakes {

// Holds the requests of the handlers it wraps until the test opens it, or until `count`
// requests have arrived at it, whichever comes first; then every held request and every later
// one goes on to its own handler. A request held longer than `limit` is answered 504 instead,
// so a test whose requests never meet fails rather than hangs. Destroying the gate opens it.
// Safe from any thread.
class Gate {
 public:
  explicit Gate(std::size_t count = 0, std::chrono::milliseconds limit = std::chrono::seconds(10));
  ~Gate();
  Gate(const Gate&) = delete;
  Gate& operator=(const Gate&) = delete;

  // The handler, behind this gate. The gate must outlive the fake's use of the handler.
  Handler hold(Handler next);

  void open();
  // Requests that reached the gate so far.
  std::size_t arrived() const;
  // Waits up to `limit` until `count` requests have reached the gate; true when they have.
  bool wait_for(std::size_t count,
                std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

 private:
  // Waits until open; false when the limit passed first.
  bool pass();

  const std::size_t count_;
  const std::chrono::milliseconds limit_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::size_t arrived_ = 0;
  bool open_ = false;
};

}  // namespace fakes
