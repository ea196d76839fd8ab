// Builds the built-in monthly issue list from the publication's documents with the program's
// own parser: monthly_generate <folder of HelloGitHub<n>.md files> <output file>.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/read_file.h"
#include "monthly/addresses.h"
#include "monthly/parse.h"

using tools::read_file;

namespace {

// Both ends are included, so a run needs 128 - 105 + 1 = 24 documents.
constexpr std::uint32_t newest = 128;
constexpr std::uint32_t oldest = 105;

}  // namespace

// Stops at the first document that cannot be read or parsed. The output is opened only after the
// loop, so such a failure leaves an earlier output file untouched.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder of HelloGitHub documents> <output file>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path documents = argv[1];
  const monthly::Addresses addresses{Endpoints{}};
  std::vector<Issue> issues;
  // Counts down so that the list holds the newest issue first. The unsigned counter ends at 104;
  // an oldest of 0 would never end the loop.
  for (std::uint32_t number = newest; number >= oldest; --number) {
    const auto path = documents / ("HelloGitHub" + std::to_string(number) + ".md");
    const auto text = read_file(path);
    if (!text) {
      std::fprintf(stderr, "cannot read %s\n", path.c_str());
      return 1;
    }
    auto issue = monthly::parse_issue(number, *text, addresses);
    if (!issue) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), issue.error().c_str());
      return 1;
    }
    issues.push_back(std::move(*issue));
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << json::write(monthly::to_json(issues)) << '\n';
  // Closing flushes the buffer, so a late write error shows in the test below.
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
