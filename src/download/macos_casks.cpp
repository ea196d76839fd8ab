/*
 * Parses the embedded cask table once and serves lookups from it. read_table ends the process
 * unless every row is an object with both strings, so casks and cask_for need no failure path of
 * their own.
 */
#include "download/macos_casks.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "embedded/casks_json.h"
#include "json/strict.h"

namespace macos {
namespace {

// The table is part of the program; a copy that does not read is a broken build.
std::vector<Cask> read_table() {
  auto document = json::parse(embedded::casks_json);
  std::vector<Cask> rows;
  bool ok = document.ok() && document->is_array();
  if (ok) {
    for (const auto& row : *document) {
      if (!row.is_object() || !row.contains("repo") || !row.contains("cask") ||
          !row["repo"].is_string() || !row["cask"].is_string()) {
        ok = false;
        break;
      }
      rows.push_back(Cask{row["repo"].get<std::string>(), row["cask"].get<std::string>()});
    }
  }
  if (!ok) {
    std::fputs("the built-in cask table does not read\n", stderr);
    std::abort();
  }
  return rows;
}

}  // namespace

std::span<const Cask> casks() {
  static const std::vector<Cask> table = read_table();
  return table;
}

std::optional<std::string_view> cask_for(std::string_view repo) {
  for (const Cask& row : casks()) {
    // The view points into the static table, not into a temporary, so it stays valid after the
    // call returns.
    if (row.repo == repo) return std::string_view(row.cask);
  }
  return std::nullopt;
}

}  // namespace macos
