/*
 * Reduces a Markdown release body to short plain notes in one pass over its lines. Each line is
 * dropped, ends the pass, or is stripped of its marks and appended while it fits the size limit. A
 * body that is absent or not valid UTF-8 gives empty notes.
 */
#include "download/update_notes.h"

#include "store/update_manifest.h"
#include "text/unicode.h"

namespace update {
namespace {

bool hex_digit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True when some maximal run of non-white-space characters is 64 hexadecimal digits.
bool holds_checksum(std::string_view line) {
  std::size_t run = 0;
  bool all_hex = true;
  // Judges the run that just ended and resets the state for the next one. Two adjacent spaces end
  // an empty run, whose length of 0 is no match.
  const auto ends_run = [&] {
    const bool checksum = run == 64 && all_hex;
    run = 0;
    all_hex = true;
    return checksum;
  };
  const std::u32string scalars = text::decode(line);
  for (const char32_t c : scalars) {
    if (text::is_white_space(c)) {
      if (ends_run()) return true;
      continue;
    }
    ++run;
    // The range test comes before the cast, which would otherwise fold a wide character onto an
    // ASCII digit.
    all_hex = all_hex && c < 0x80 && hex_digit(static_cast<char>(c));
  }
  return ends_run();
}

// Searches again from the place of the removal, so "****" goes in two steps. The pattern must not
// be empty, or the loop would not end.
void erase_all(std::string& line, std::string_view what) {
  for (std::size_t at = line.find(what); at != std::string::npos; at = line.find(what, at))
    line.erase(at, what.size());
}

}  // namespace

std::string release_notes(const std::optional<std::string>& body) {
  std::string notes;
  if (!body || !text::valid_utf8(*body)) return notes;
  bool code = false;
  std::string_view rest = *body;
  for (bool more = true; more;) {
    const std::size_t feed = rest.find('\n');
    std::string_view raw = rest.substr(0, feed);
    more = feed != std::string_view::npos;
    if (more) rest.remove_prefix(feed + 1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    const std::string_view line = text::trim(raw);

    // Fences are tested before headings, so a "#" comment inside a code block cannot end the
    // notes.
    if (line.starts_with("```")) {
      code = !code;
      continue;
    }
    if (line.empty() || code) continue;
    if (line.starts_with("|") || line == "---") continue;
    if (line.starts_with("#")) {
      const std::size_t text_start = line.find_first_not_of('#');
      const std::string_view heading = text::trim(
          text_start == std::string_view::npos ? std::string_view() : line.substr(text_start));
      if (heading.find("校验") != std::string_view::npos ||
          heading.find("SHA") != std::string_view::npos || heading.starts_with("下载"))
        break;
      continue;
    }
    if (holds_checksum(line)) continue;
    std::string kept(line);
    erase_all(kept, "**");
    erase_all(kept, "`");
    // Marks are erased first, so "* **Fix** it" becomes "* Fix it" and then gets its bullet. The
    // bullet is longer in UTF-8 than the mark it replaces, hence the size test comes after it.
    if (kept.starts_with("- ") || kept.starts_with("* ")) kept.replace(0, 2, "• ");
    // One byte is kept back for the newline. The first line that does not fit ends the notes, even
    // if a later one would.
    if (notes.size() + kept.size() > notes_limit - 1) break;
    notes += kept;
    notes += '\n';
  }
  // Only the end is trimmed; the subview keeps any white space at the start.
  const std::string_view trimmed = text::trim(notes);
  // Returns before the pointer arithmetic below, which needs a view that points into the notes.
  if (trimmed.empty()) return {};
  notes.resize(static_cast<std::size_t>(trimmed.data() - notes.data()) + trimmed.size());
  return notes;
}

}  // namespace update
