/*
 * Pins the built-in monthly list to its expected content. One test compares issue numbers and
 * project counts, one checks rules that hold across all projects, and one compares the written
 * JSON with the embedded text. A deliberate change of the data therefore means updating the
 * figures here too.
 */
#include "monthly/builtin.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "embedded/monthly_json.h"
#include "text/unicode.h"

namespace {

TEST(BuiltinMonthly, HoldsTheTwentyFourIssuesWithTheirProjectCounts) {
  // Newest first, and the order matters: entry i is compared with issue i of the list.
  const std::vector<std::pair<std::uint32_t, std::size_t>> counts = {
      {128, 41}, {127, 42}, {126, 39}, {125, 40}, {124, 40}, {123, 38}, {122, 39}, {121, 40},
      {120, 39}, {119, 41}, {118, 41}, {117, 39}, {116, 40}, {115, 41}, {114, 39}, {113, 40},
      {112, 42}, {111, 41}, {110, 41}, {109, 43}, {108, 38}, {107, 43}, {106, 42}, {105, 40},
  };
  const Monthly list = monthly::builtin();
  EXPECT_EQ(list.checked, 0);
  // Must stop the test on a mismatch, as the loop below indexes the issues by the size of the
  // table.
  ASSERT_EQ(list.issues.size(), counts.size());
  std::size_t lines = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    EXPECT_EQ(list.issues[i].number, counts[i].first);
    EXPECT_EQ(list.issues[i].projects.size(), counts[i].second) << "issue " << counts[i].first;
    lines += list.issues[i].projects.size();
  }
  // The sum of the table's second column, so it changes with any count above.
  EXPECT_EQ(lines, 969u);
  EXPECT_TRUE(list.is_complete());
  for (const auto& issue : list.issues)
    EXPECT_TRUE(issue.is_complete()) << "issue " << issue.number;
}

TEST(BuiltinMonthly, KeepsTheIssuesAsTheyWereWritten) {
  const auto& issues = monthly::builtin_issues();
  const Project wireshark{"wireshark/wireshark", "C", "跨平台的网络抓包分析工具。"};
  bool found = false;
  for (const auto& project : issues.front().projects) found = found || project == wireshark;
  EXPECT_TRUE(found);

  std::set<std::string> categories;
  std::set<std::string> repositories;
  for (const auto& issue : issues) {
    for (const auto& project : issue.projects) {
      categories.insert(project.category);
      EXPECT_TRUE(project.summary.ends_with("。")) << project.repo;
      // insert reports false for a name already present. Lower-casing first makes "A/b" and "a/b"
      // count as the same repository, also within one issue.
      EXPECT_TRUE(repositories.insert(text::ascii_lower(project.repo)).second)
          << project.repo << " in two issues";
    }
  }
  EXPECT_EQ(categories.size(), 17u);
  EXPECT_TRUE(categories.contains("人工智能") && categories.contains("开源书籍") &&
              categories.contains("其它"));
}

TEST(BuiltinMonthly, EmbeddedTextIsTheCompactJsonForm) {
  // Compared byte for byte, so key order, spacing and the final newline all count.
  EXPECT_EQ(json::write(monthly::to_json(monthly::builtin_issues())) + "\n",
            embedded::monthly_json);
}

}  // namespace
