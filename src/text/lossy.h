#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace text {

// The bytes as UTF-8 text, each maximal ill-formed subpart replaced by one U+FFFD (the
// practice of the WHATWG decoder): "E2 82" at the end is one replacement, "C0 AF" two.
std::string lossy_utf8(std::string_view bytes);

// A path written as text: its bytes as lossy UTF-8 text. Every place that shows or stores a
// path as text spells it this way, so two spellings of one folder compare equal.
inline std::string path_text(const std::filesystem::path& path) {
  return lossy_utf8(path.native());
}

}  // namespace text
