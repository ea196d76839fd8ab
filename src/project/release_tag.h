#pragma once

#include <string_view>

namespace release {

// True when every byte is an ASCII letter or digit or one of "+", ".", "_", "-"; the empty text
// passes.
bool safe_tag(std::string_view text);

}  // namespace release
