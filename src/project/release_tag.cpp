/*
 * Checks a tag byte by byte against a fixed ASCII set, so a character beyond ASCII refuses it.
 */
#include "project/release_tag.h"

namespace release {

bool safe_tag(std::string_view text) {
  for (char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '+' || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace release
