// Builds data/project_index.json, the index of known projects, from the built-in monthly list
// and the curated tag table: project_index_generate <monthly.json> <project_tags.tsv> <output>.
//
// The table holds one line per repository of the monthly list, "repo<TAB>tags", where tags is
// one or two category tags joined by "," or "-" for a repository kept out of the index. The
// output is a compact JSON object from repository name to its tags, keys in byte order.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/read_file.h"
#include "json/strict.h"
#include "monthly/monthly.h"
#include "runtime/result.h"

using tools::read_file;

namespace {

constexpr std::array<std::string_view, 13> known_tags = {
    "developer", "ai",    "system", "productivity", "graphics", "servers",      "reading",
    "network",   "media", "games",  "privacy",      "other",    "communication"};

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// The tags of one table field: "-" for none, else one or two distinct known tags.
Result<std::vector<std::string>> read_tags(std::string_view field) {
  if (field == "-") return std::vector<std::string>{};
  const auto parts = split(field, ',');
  if (parts.size() > 2) return fail("more than two tags");
  std::vector<std::string> tags;
  for (const auto part : parts) {
    if (std::find(known_tags.begin(), known_tags.end(), part) == known_tags.end())
      return fail("unknown tag \"" + std::string(part) + "\"");
    if (std::find(tags.begin(), tags.end(), part) != tags.end())
      return fail("repeated tag \"" + std::string(part) + "\"");
    tags.emplace_back(part);
  }
  return tags;
}

// Repository to tags for every line of the table; every repository must be one of `repos`.
Result<std::map<std::string, std::vector<std::string>>> read_table(
    std::string_view text, const std::set<std::string, std::less<>>& repos) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::map<std::string, std::vector<std::string>> table;
  std::size_t number = 0;
  for (const auto line : split(text, '\n')) {
    const std::string where = "line " + std::to_string(++number) + ": ";
    const auto fields = split(line, '\t');
    if (fields.size() != 2) return fail(where + "not two fields separated by a tab");
    const std::string repo(fields[0]);
    if (!repos.contains(repo)) return fail(where + repo + " is not in the monthly list");
    auto tags = read_tags(fields[1]);
    if (!tags) return fail(where + tags.error());
    if (!table.emplace(repo, std::move(*tags)).second)
      return fail(where + repo + " is listed twice");
  }
  for (const auto& repo : repos)
    if (!table.contains(repo)) return fail(repo + " of the monthly list has no line");
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <monthly.json> <project_tags.tsv> <output file>\n", argv[0]);
    return 2;
  }
  const auto monthly_text = read_file(argv[1]);
  const auto table_text = read_file(argv[2]);
  if (!monthly_text || !table_text) {
    std::fprintf(stderr, "cannot read %s\n", monthly_text ? argv[2] : argv[1]);
    return 1;
  }
  const auto issues = monthly::read_issues(*monthly_text);
  if (!issues) {
    std::fprintf(stderr, "%s: %s\n", argv[1], issues.error().c_str());
    return 1;
  }
  std::set<std::string, std::less<>> repos;
  for (const auto& issue : *issues)
    for (const auto& project : issue.projects) repos.insert(project.repo);

  const auto table = read_table(*table_text, repos);
  if (!table) {
    std::fprintf(stderr, "%s: %s\n", argv[2], table.error().c_str());
    return 1;
  }
  json::Value index = json::Value::object();
  for (const auto& [repo, tags] : *table)
    if (!tags.empty()) index[repo] = tags;

  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out << json::write(index) << '\n';
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
