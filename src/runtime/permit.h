#pragma once

#include <cstddef>
#include <optional>
#include <stop_token>
#include <utility>

#include "runtime/semaphore.h"

namespace runtime {

// A lock of one permit that may be held across network waits. `try_take` never waits;
// `take` waits its turn: callers get the permit in the order they asked for it. The permit
// goes back when its hold is dropped. Safe from any thread.
class OnePermit {
 public:
  using Hold = Semaphore::Permit;

  OnePermit() = default;
  OnePermit(const OnePermit&) = delete;
  OnePermit& operator=(const OnePermit&) = delete;

  std::optional<Hold> try_take() { return semaphore_.try_acquire(); }

  Hold take() { return std::move(*semaphore_.acquire(std::stop_token())); }

  // How many callers wait in `take` now.
  std::size_t waiters() { return semaphore_.waiters(); }

 private:
  Semaphore semaphore_{1};
};

}  // namespace runtime
