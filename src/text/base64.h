#pragma once

#include <string>
#include <string_view>

namespace text {

// Base64 of the bytes: the standard alphabet with "=" padding and no line breaks (RFC 4648,
// section 4).
std::string base64(std::string_view bytes);

}  // namespace text
