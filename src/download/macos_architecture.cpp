/*
 * Reduces one sysctl run to one of two constant words, so the views handed out never dangle, and
 * keeps the answer behind a once flag, even a failed run's "x64".
 */
#include "download/macos_architecture.h"

#include "platform/process.h"

namespace macos {

std::string_view detect_architecture(const Mac& mac) {
  const platform::Outcome outcome =
      platform::run_and_capture(mac.sysctl, {"-n", "hw.optional.arm64"});
  if (outcome.succeeded() && !outcome.output.empty() && outcome.output.front() == '1') return arm64;
  return x64;
}

std::string_view ArchitectureCell::get() {
  std::call_once(once_, [this] { word_ = detect_architecture(mac_); });
  return word_;
}

std::string_view architecture() {
  static ArchitectureCell cell(host());
  return cell.get();
}

}  // namespace macos
