#pragma once

#include <string>
#include <string_view>

namespace text {

// The bytes as UTF-8 text, each maximal ill-formed part replaced by U+FFFD.
std::string lossy_utf8(std::string_view bytes);

}  // namespace text
