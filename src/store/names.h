#pragma once

#include <string_view>

#include "runtime/result.h"

// The pure checks of names and digests, shared by the library store and the code-host
// requests.

namespace store {

// Catalog-side repository names: owner "/" name, each 1 to 120 bytes of ASCII letters, digits,
// "-", "." and "_", neither beginning with ".".
bool valid_repo(std::string_view text);

}  // namespace store

namespace repository {

// Names that may lie outside the catalog: owner of 1 to 120 ASCII letters, digits, "-" and "_";
// name of 1 to 120 ASCII letters, digits, "-", "." and "_", not "." or "..".
// Nothing is trimmed and letter case is kept.
Status validate(std::string_view name);

}  // namespace repository

namespace release {

// "sha256:" with 64 or "sha512:" with 128 hexadecimal digits of either case, nothing else.
bool valid_digest(std::string_view text);

}  // namespace release
