#pragma once

#include <filesystem>
#include <string>

#include "text/lossy.h"

namespace app {

// A path written as text for the interface: its bytes, made lossless UTF-8 text.
inline std::string path_text(const std::filesystem::path& path) {
  return text::lossy_utf8(path.native());
}

}  // namespace app
