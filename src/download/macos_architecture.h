#pragma once

#include <mutex>
#include <string_view>
#include <utility>

#include "download/macos_machine.h"

namespace macos {

inline constexpr std::string_view arm64 = "ARM64";
inline constexpr std::string_view x64 = "x64";

// Asks the machine's sysctl for "hw.optional.arm64": "ARM64" when it exits with status 0 and
// its output begins with "1", else "x64" (also when it cannot be started). Runs it every call.
std::string_view detect_architecture(const Mac& mac);

// The architecture word of one Mac, worked out on first use and kept. Safe from any thread:
// when several threads ask first at once, the detection runs once and the others wait for it.
class ArchitectureCell {
 public:
  explicit ArchitectureCell(Mac mac) : mac_(std::move(mac)) {}
  ArchitectureCell(const ArchitectureCell&) = delete;
  ArchitectureCell& operator=(const ArchitectureCell&) = delete;

  std::string_view get();

 private:
  Mac mac_;
  std::once_flag once_;
  std::string_view word_;
};

// The architecture word of this process's Mac, worked out once per process. Safe from any
// thread.
std::string_view architecture();

}  // namespace macos
