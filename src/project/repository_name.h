#pragma once

#include <string>
#include <string_view>

#include "runtime/result.h"

namespace repository {

// Names that may lie outside the catalog: owner of 1 to 120 ASCII letters, digits, "-" and "_";
// name of 1 to 120 ASCII letters, digits, "-", "." and "_", not "." or "..".
// Nothing is trimmed and letter case is kept.
Status validate(std::string_view name);

// The repository's page on the code host's web site (`web` is its origin), or its releases
// page; a name that fails `validate` answers its sentence.
Result<std::string> github_url(std::string_view web, std::string_view name, bool releases);

}  // namespace repository
