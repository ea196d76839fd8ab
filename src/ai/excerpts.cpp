/*
 * Cuts the requested ranges out of a source text in one pass. The text is converted to UTF-16
 * first, because the ranges count UTF-16 code units while the input is UTF-8; each accepted piece
 * is converted back. One bad range fails the whole call.
 */
#include "ai/excerpts.h"

#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include "text/unicode.h"

namespace translation {
namespace {

constexpr const char* invalid = "原文的翻译范围无效";

}  // namespace

Result<std::vector<Excerpt>> excerpts(std::string_view text, const std::vector<Range>& ranges) {
  if (ranges.empty() || ranges.size() > max_ranges) return fail(invalid);
  const icu::UnicodeString units = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  const auto length = static_cast<std::uint64_t>(units.length());

  std::uint64_t previous_end = 0;
  std::uint64_t budget = max_units;
  std::vector<Excerpt> found;
  found.reserve(ranges.size());
  for (const Range& range : ranges) {
    if (range.start < previous_end || range.end <= range.start) return fail(invalid);
    // The check above ensures end is past start, so this difference cannot wrap. After 0:1000, 800
    // units are left: 1000:1800 passes and 1000:1801 fails.
    if (range.end - range.start > budget || range.end > length) return fail(invalid);
    // Narrowing is lossless: end is at most length, which came from an int32_t.
    const auto start = static_cast<int32_t>(range.start);
    const auto end = static_cast<int32_t>(range.end);
    // Neither end may fall between the two halves of a surrogate pair.
    if (U16_IS_TRAIL(units[start]) || U16_IS_LEAD(units[end - 1])) return fail(invalid);
    std::string piece;
    units.tempSubStringBetween(start, end).toUTF8String(piece);
    if (text::trim(piece).empty()) return fail(invalid);
    found.push_back(
        {std::to_string(range.start) + ":" + std::to_string(range.end), std::move(piece)});
    previous_end = range.end;
    budget -= range.end - range.start;
  }
  return found;
}

}  // namespace translation
