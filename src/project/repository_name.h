#pragma once

#include <string_view>

#include "runtime/result.h"

namespace repository {

// Names that may lie outside the catalog: owner of 1 to 120 ASCII letters, digits, "-" and "_";
// name of 1 to 120 ASCII letters, digits, "-", "." and "_", not "." or "..".
// Nothing is trimmed and letter case is kept.
Status validate(std::string_view name);

}  // namespace repository
