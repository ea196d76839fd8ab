/*
 * Takes issue numbers out of the README's links and turns an issue's Markdown into an Issue.
 * latest_numbers gives the numbers to fetch, and parse_issue reads one fetched document. It cuts
 * the text at the declaration, walks it line by line carrying the current category, and leaves the
 * project lines to linked_repository and summary_of. Several helpers answer views into the
 * caller's text, which must stay alive until the project is stored.
 */
#include "monthly/parse.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "store/names.h"
#include "text/unicode.h"

namespace monthly {
namespace {

constexpr std::string_view document_marker = "/content/HelloGitHub";
constexpr std::size_t category_limit = 40;
constexpr std::size_t summary_limit = 160;

// An unsigned 32-bit decimal number: an optional "+", then one or more digits (leading
// zeros allowed), nothing else.
std::optional<std::uint32_t> read_number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit, so value stays far below the 64-bit limit however long the text is.
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// The first `limit` code points of valid UTF-8.
std::string_view first_scalars(std::string_view utf8, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Continuation bytes, 10xxxxxx, belong to a character already counted, so the cut falls only
    // in front of a lead byte.
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (count == limit) return utf8.substr(0, i);
    ++count;
  }
  return utf8;
}

std::string_view category_of(std::string_view heading) {
  constexpr std::string_view ending = " 项目";
  std::string_view name = text::trim(heading);
  while (name.ends_with(ending)) name.remove_suffix(ending.size());
  return name;
}

// Turns "：Fast tool。More" into "Fast tool。": leading colons of either width go first, then blanks,
// then all after the first full stop. The length limit comes last, so a long sentence loses its
// end, full stop included.
std::string summary_of(std::string_view description) {
  while (true) {
    if (description.starts_with("：")) {
      description.remove_prefix(std::string_view("：").size());
    } else if (description.starts_with(":")) {
      description.remove_prefix(1);
    } else {
      break;
    }
  }
  description = text::trim(description);
  constexpr std::string_view full_stop = "。";
  if (const auto stop = description.find(full_stop); stop != std::string_view::npos) {
    description = description.substr(0, stop + full_stop.size());
  }
  return std::string(first_scalars(description, summary_limit));
}

// The repository a project line links to, or nothing when the line is not a project line.
std::optional<std::string_view> linked_repository(std::string_view line,
                                                  std::string_view& description,
                                                  const Addresses& addresses) {
  const auto item = line.find("、[");
  // In "3、[name](link)：text" the part before the mark must be a number, here 3.
  if (item == std::string_view::npos || !read_number(line.substr(0, item))) return std::nullopt;
  std::string_view rest = line.substr(item + std::string_view("、[").size());
  const auto open = rest.find("](");
  if (open == std::string_view::npos) return std::nullopt;
  rest = rest.substr(open + 2);
  const auto close = rest.find(')');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view link = rest.substr(0, close);
  // Set before the link is checked, so the description has meaning only when a repository is
  // returned.
  description = rest.substr(close + 1);
  if (link.starts_with(addresses.click_prefix)) link.remove_prefix(addresses.click_prefix.size());
  if (!link.starts_with(addresses.web_prefix)) return std::nullopt;
  link.remove_prefix(addresses.web_prefix.size());
  while (link.ends_with('/')) link.remove_suffix(1);
  if (!store::valid_repo(link)) return std::nullopt;
  return link;
}

}  // namespace

Result<std::vector<std::uint32_t>> latest_numbers(std::string_view readme, std::uint32_t known) {
  std::vector<std::uint32_t> numbers;
  auto at = readme.find(document_marker);
  while (at != std::string_view::npos) {
    const auto start = at + document_marker.size();
    const auto next = readme.find(document_marker, start);
    const std::string_view piece = readme.substr(
        start, next == std::string_view::npos ? std::string_view::npos : next - start);
    // Each piece runs from one marker to the next, so a link without this ending cannot borrow
    // that of a later one. "112.md)" gives 112.
    const auto end = piece.find(".md)");
    if (end != std::string_view::npos && end > 0) {
      if (const auto number = read_number(piece.substr(0, end)); number && *number >= known) {
        numbers.push_back(*number);
      }
    }
    at = next;
  }
  std::sort(numbers.begin(), numbers.end(), std::greater<>());
  // unique removes only neighbours, hence the sort first; a number linked twice must not read as a
  // break below.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  // With known at 110, links to 112, 111 and 110 pass; 112 and 110 alone leave a gap and fail, as
  // does a list without 110.
  bool unbroken = !numbers.empty() && numbers.back() == known;
  for (std::size_t i = 0; unbroken && i + 1 < numbers.size(); ++i) {
    unbroken = numbers[i] == numbers[i + 1] + 1;
  }
  if (!unbroken) return fail("HelloGitHub 期号列表不完整");
  return numbers;
}

Result<Issue> parse_issue(std::uint32_t number, std::string_view document,
                          const Addresses& addresses) {
  if (!text::valid_utf8(document)) return fail("HelloGitHub 月刊不完整");
  // The closing 期 is part of the match, so number 11 does not accept the heading of issue 112.
  const std::string heading = "# 《HelloGitHub》第 " + std::to_string(number) + " 期";
  if (!text::trim(document).starts_with(heading)) return fail("HelloGitHub 期号不匹配");
  const auto declaration = document.find("\n## 声明");
  if (declaration == std::string_view::npos) return fail("HelloGitHub 月刊不完整");
  std::string_view body = document.substr(0, declaration);

  std::string_view category = "其它";
  std::set<std::string> seen;
  Issue issue{number, {}};
  while (!body.empty()) {
    const auto feed = body.find('\n');
    std::string_view line = body.substr(0, feed);
    // Without a last line feed the rest is dropped whole; npos + 1 would wrap to 0 and the loop
    // would never end.
    body.remove_prefix(feed == std::string_view::npos ? body.size() : feed + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = text::trim(line);

    if (line == "## 赞助") break;
    if (line.starts_with("### ")) {
      // Holds until the next such heading; project lines before the first one get the default.
      category = category_of(line.substr(4));
      continue;
    }
    std::string_view description;
    const auto repo = linked_repository(line, description, addresses);
    // A repeat, even in another letter case, is dropped here, since is_complete would refuse the
    // whole issue for it; the first mention wins.
    if (!repo || !seen.insert(text::ascii_lower(*repo)).second) continue;
    issue.projects.push_back(Project{std::string(*repo),
                                     std::string(first_scalars(category, category_limit)),
                                     summary_of(description)});
  }
  if (!issue.is_complete()) return fail("HelloGitHub 项目或简介不完整");
  return issue;
}

}  // namespace monthly
