/*
 * Loads the curated rows from two named tab-separated files into one map and checks each row on
 * the way. Both files must exist, and the first problem ends the read with an error that names the
 * place, so a caller never gets a partial map.
 */
#include "curation.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include "sources.h"
#include "store/names.h"

namespace curation {
namespace fs = std::filesystem;

bool known_category(const std::string& tag) {
  // The array size must match the number of tags: with fewer tags the rest would be null pointers,
  // which the comparison would read as text. Matching is exact, case included.
  static const std::array<const char*, 13> tags = {
      "developer", "ai",    "system", "productivity", "graphics", "servers",      "reading",
      "network",   "media", "games",  "privacy",      "other",    "communication"};
  return std::any_of(tags.begin(), tags.end(), [&](const char* t) { return tag == t; });
}

namespace {

Status read_file(const fs::path& path, std::map<std::string, Row>& rows) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot read " + path.string());
  std::string line;
  std::getline(in, line);
  // An empty file fails here as well, and so does one with CRLF line ends, since binary reading
  // keeps the '\r'.
  if (line != "repo\ttitle\tcategory\tsummary") {
    return fail(path.string() +
                ": the first line must be the header repo, title, category, summary");
  }
  for (unsigned number = 2; std::getline(in, line); ++number) {
    const std::string where = path.filename().string() + ":" + std::to_string(number) + ": ";
    std::vector<std::string> cells;
    std::istringstream split(line);
    // An empty last cell yields no cell at all, so a row without a summary is reported as having
    // too few cells. A blank line has none and is refused too.
    for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
    if (cells.size() != 4) return fail(where + "expected 4 tab-separated cells");
    Row row{cells[0], cells[1], cells[2], cells[3]};
    if (!store::valid_repo(row.repo)) return fail(where + "not a repository name: " + row.repo);
    if (row.title.empty() || row.summary.empty()) return fail(where + "empty title or summary");
    if (!known_category(row.category)) return fail(where + "unknown category " + row.category);
    // The map is shared by both files, so "Acme/Rocket" in one and "acme/rocket" in the other
    // collide. The row itself keeps its spelling.
    if (!rows.emplace(sources::lower(row.repo), row).second) {
      return fail(where + "repository curated twice: " + row.repo);
    }
  }
  return {};
}

}  // namespace

Result<std::map<std::string, Row>> read(const fs::path& folder) {
  // The folder also holds the project index's tags, which another generator reads.
  const fs::path files[] = {folder / "casks.tsv", folder / "macos-apps.tsv"};
  std::map<std::string, Row> rows;
  for (const auto& file : files) {
    if (auto status = read_file(file, rows); !status) return std::move(status).take_error();
  }
  return rows;
}

}  // namespace curation
