#pragma once

#include <string>
#include <vector>

#include "monthly/monthly.h"

namespace monthly {

// The issues that ship inside the program, newest first. Parsed once, on first use, safe
// from any thread; a build whose embedded list does not read stops the program.
const std::vector<Issue>& builtin_issues();

// A copy of the built-in issues as a list with `checked` 0.
Monthly builtin();

// The JSON of `builtin()`, written from the embedded text without reading it. Safe from any
// thread.
std::string builtin_json();

}  // namespace monthly
