#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// The bytes as UTF-8 text, each maximal ill-formed part replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

// A path written as text for the interface: its bytes, made lossless UTF-8 text.
inline std::string path_text(const std::filesystem::path& path) {
  return lossy_utf8(path.native());
}

}  // namespace app
