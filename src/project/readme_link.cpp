/*
 * Finds the first link in a README text whose file name is one of a fixed set of Chinese README
 * names. `chinese_link` cuts the text at each opening parenthesis or quote, and `candidate` trims
 * and checks one piece at a time as a view into the text. Only the accepted piece is copied.
 */
#include "project/readme_link.h"

#include <algorithm>
#include <array>

#include "text/unicode.h"

namespace project {
namespace {

constexpr std::size_t max_link = 159;

// Entries must be lower case with hyphens, because `chinese_name` folds a name that way before
// comparing: "README_zh-CN.md" becomes "readme-zh-cn.md" and matches.
constexpr std::array<std::string_view, 7> chinese_names = {
    "readme.zh.md",    "readme-zh.md",    "readme.cn.md",      "readme-cn.md",
    "readme.zh-cn.md", "readme-zh-cn.md", "readme.zh-hans.md",
};

bool is_cut(char c) {
  return c == '(' || c == '\'' || c == '"';
}

bool segment_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

bool valid_segment(std::string_view segment) {
  // Refusing a leading dot also rules out "..", so a path cannot climb above its base.
  return !segment.empty() && segment.front() != '.' &&
         std::all_of(segment.begin(), segment.end(), segment_byte);
}

bool chinese_name(std::string_view file) {
  std::string name = text::ascii_lower(file);
  std::replace(name.begin(), name.end(), '_', '-');
  return std::find(chinese_names.begin(), chinese_names.end(), name) != chinese_names.end();
}

// The candidate of one piece when it names a Chinese README.
std::optional<std::string_view> candidate(std::string_view piece) {
  std::string_view link = piece.substr(0, piece.find_first_of(" \n)"));
  if (link.starts_with("./")) {
    link.remove_prefix(2);
  } else if (link.starts_with("/")) {
    link.remove_prefix(1);
  }
  if (link.size() > max_link) return std::nullopt;
  std::string_view rest = link;
  // For "docs/README_CN.md" this checks "docs", then leaves "README_CN.md" in `rest` for the name
  // test. A full web address fails at its colon, and a trailing slash fails on the empty last
  // segment.
  for (;;) {
    const auto slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    if (!valid_segment(segment)) return std::nullopt;
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (!chinese_name(rest)) return std::nullopt;
  return link;
}

}  // namespace

std::optional<std::string> chinese_link(std::string_view text) {
  auto cut = std::find_if(text.begin(), text.end(), is_cut);
  while (cut != text.end()) {
    const auto next = std::find_if(cut + 1, text.end(), is_cut);
    const std::string_view piece(cut + 1, next);
    if (auto link = candidate(piece)) return std::string(*link);
    cut = next;
  }
  return std::nullopt;
}

}  // namespace project
