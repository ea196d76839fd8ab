/*
 * Reads the system clock and floors it to whole seconds, so -0.5 s gives -1.
 */
#include "runtime/wall_clock.h"

#include <chrono>

namespace runtime {

std::int64_t system_seconds() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::floor<std::chrono::seconds>(since_epoch).count();
}

}  // namespace runtime
