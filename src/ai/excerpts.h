#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/result.h"

namespace translation {

// A span of a source text in UTF-16 code units, start inclusive, end exclusive.
struct Range {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

// A piece of a source text to translate: its key "start:end" and its text.
struct Excerpt {
  std::string key;
  std::string text;
};

// Most ranges, and most UTF-16 code units of all of them, in one request.
inline constexpr std::size_t max_ranges = 24;
inline constexpr std::uint64_t max_units = 1800;

// The excerpts of the text in the order of the ranges, which ascend without overlapping, each
// non-empty, not blank and not splitting a surrogate pair, within the text and within the
// budget; "原文的翻译范围无效" otherwise. Pure.
Result<std::vector<Excerpt>> excerpts(std::string_view text, const std::vector<Range>& ranges);

}  // namespace translation
