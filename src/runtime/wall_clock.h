#pragma once

#include <cstdint>
#include <functional>

namespace runtime {

// The current time in whole Unix seconds (UTC, fractions dropped). The program reads the
// system's; tests set their own.
using WallClock = std::function<std::int64_t()>;

// The system's wall clock. Safe from any thread.
std::int64_t system_seconds();

}  // namespace runtime
