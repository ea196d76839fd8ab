/*
 * Checks the form of a published digest by its algorithm name, length and digits; no hash is
 * computed.
 */
#include "project/digest.h"

namespace release {

bool valid_digest(std::string_view text) {
  // Both names have six characters, so the colon is at index 6 and the full lengths are 71 and
  // 135.
  if (text.size() < 7 || text[6] != ':') return false;
  const std::string_view algorithm = text.substr(0, 6);
  std::size_t digits;
  if (algorithm == "sha256") {
    digits = 64;
  } else if (algorithm == "sha512") {
    digits = 128;
  } else {
    return false;
  }
  const std::string_view hex = text.substr(7);
  if (hex.size() != digits) return false;
  for (char c : hex) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!ok) return false;
  }
  return true;
}

}  // namespace release
