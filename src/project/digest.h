#pragma once

#include <string_view>

namespace release {

// "sha256:" with 64 or "sha512:" with 128 hexadecimal digits of either case, nothing else.
bool valid_digest(std::string_view text);

}  // namespace release
