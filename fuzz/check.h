#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "text/unicode.h"

namespace fuzzcheck {

// Stops the run with a message; libFuzzer keeps the input that got here.
[[noreturn]] inline void fault(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

inline void expect(bool holds, const char* what) {
  if (!holds) fault(what);
}

// An error sentence a user may see: non-empty, well-formed UTF-8.
inline void readable_error(std::string_view text) {
  expect(!text.empty(), "an error without text");
  expect(text::valid_utf8(text), "an error that is not UTF-8");
}

}  // namespace fuzzcheck
