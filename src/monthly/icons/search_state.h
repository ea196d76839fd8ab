#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

#include "runtime/semaphore.h"

namespace monthly::icons {

// What all icon searches of the process share. `Services` owns one, fresh at every start.
struct SearchState {
  // At most four repositories are searched at once, each holding its permit from its first
  // request to its last; the others wait in arrival order.
  runtime::Semaphore slots{4};
  // Unix seconds before which no request goes to the code host's API; set from its rate-limit
  // answers with plain stores, the later store winning.
  std::atomic<std::uint64_t> retry_at{0};
  // Each request, its body included.
  std::chrono::milliseconds request_limit{6'000};
  // The whole step of the six fixed paths.
  std::chrono::milliseconds fixed_paths_limit{10'000};
};

}  // namespace monthly::icons
