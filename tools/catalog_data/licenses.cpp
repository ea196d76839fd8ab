/*
 * Turns a four-column tab-separated table into a map of rows keyed by lower-cased repository. The
 * reader takes the file line by line, cuts each line into cells and checks the cells from left to
 * right, so the first problem ends the read with its line number and no partial map is returned.
 */
#include "licenses.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "sources.h"
#include "store/names.h"

namespace licenses {
namespace {

// An SPDX licence identifier or expression of identifiers: letters, digits, ".", "-" and "+",
// joined by " AND " / " OR ".
bool spdx_form(const std::string& text) {
  // `operand` is true while an identifier is expected, so identifiers and joining words must
  // alternate. "MIT OR Apache-2.0" passes, while "MIT Apache-2.0" stops at its second word.
  std::istringstream words(text);
  std::string word;
  bool operand = true;
  bool any = false;
  while (words >> word) {
    if (!operand) {
      if (word != "AND" && word != "OR") return false;
      operand = true;
      continue;
    }
    for (char c : word) {
      const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+';
      if (!allowed) return false;
    }
    operand = false;
    any = true;
  }
  // `any` must come first, because it turns away an empty text before front() and back() are
  // called. `!operand` refuses a dangling "MIT OR", and the space checks are needed because `>>`
  // skips extra blanks unseen.
  return any && !operand && text.find("  ") == std::string::npos && text.front() != ' ' &&
         text.back() != ' ';
}

}  // namespace

Result<std::map<std::string, Row>> read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot read " + file.string());
  std::string line;
  std::getline(in, line);
  // The file is opened in binary, so a header ending in CR LF keeps its CR and is refused here.
  if (line != "repo\tlicense\tsource\tevidence") {
    return fail(file.string() +
                ": the first line must be the header repo, license, source, evidence");
  }
  std::map<std::string, Row> rows;
  for (unsigned number = 2; std::getline(in, line); ++number) {
    const std::string where = file.filename().string() + ":" + std::to_string(number) + ": ";
    std::vector<std::string> cells;
    for (std::size_t start = 0;;) {
      const auto tab = line.find('\t', start);
      // On the last cell `tab` is npos, and substr clamps the huge count to the end of the line. A
      // trailing tab therefore gives one more, empty cell.
      cells.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (cells.size() != 4) return fail(where + "expected 4 tab-separated cells");
    Row row{cells[0], cells[1], cells[2], cells[3]};
    if (!store::valid_repo(row.repo)) return fail(where + "not a repository name: " + row.repo);
    if (!spdx_form(row.license)) return fail(where + "not an SPDX identifier: " + row.license);
    // The closing slash keeps a repository "a/b" from accepting a source in "a/bc". Lower-casing
    // keeps the length, so the sizes can be compared below, where equal sizes mean that no file
    // follows the slash.
    const std::string own = "https://github.com/" + sources::lower(row.repo) + "/";
    if (sources::lower(row.source).rfind(own, 0) != 0 || row.source.size() == own.size()) {
      return fail(where + "the source must be a file of " + row.repo + " itself");
    }
    if (row.evidence.empty()) return fail(where + "no passage quoted from " + row.source);
    if (!rows.emplace(sources::lower(row.repo), row).second) {
      return fail(where + "licence given twice: " + row.repo);
    }
  }
  return rows;
}

}  // namespace licenses
