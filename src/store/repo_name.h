#pragma once

#include <string_view>

namespace store {

// Catalog-side repository names: owner "/" name, each 1 to 120 bytes of ASCII letters, digits,
// "-", "." and "_", neither beginning with ".".
bool valid_repo(std::string_view text);

}  // namespace store
