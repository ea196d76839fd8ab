/*
 * Checks how Monthly::updated merges freshly fetched issues into a current list, or refuses them
 * with a message. The tests start from the built-in list, whose 24 issues run from 128 down to 105
 * and whose newest has 41 projects; the expected lengths depend on those figures. made_issue
 * supplies newer issues and refetched_128 a changed copy of the newest one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "monthly/builtin.h"
#include "monthly/lists.h"

namespace {

using monthly_test::made_issue;

// Passed in as the time of the check, so the stored value can be compared exactly.
constexpr std::int64_t now = 1767225600;

// Issue 128 as fetched again: the built-in copy with `count` projects and a mark on its first
// summary, so the test sees which copy the merge kept.
Issue refetched_128(std::size_t count) {
  Issue issue = monthly::builtin_issues().front();
  // Cuts below the built-in 41 and then refills: a count of 42 keeps 40 projects and adds two.
  // Counts under 40 still give 40.
  issue.projects.resize(40);
  issue.projects.front().summary = "再次取回的介绍。";
  for (std::size_t i = issue.projects.size(); i < count; ++i) {
    issue.projects.push_back({"fresh/project-" + std::to_string(i), "其它", "新收录的项目。"});
  }
  return issue;
}

TEST(MonthlyUpdated, MergesFetchedIssuesOrRefuses) {
  struct Case {
    std::string name;
    std::vector<Issue> fetched;
    std::string error;                  // empty when the merge succeeds
    std::vector<std::uint32_t> newest;  // the first numbers of the merged list
    std::size_t issues = 0;             // its length
    std::size_t first_projects = 0;     // projects of its newest issue
  };
  // Two new issues on top of 24 make 26, while a refetched 128 replaces its old copy and leaves
  // 24. Fetching 130 alone leaves a hole at 129 and is refused. In the refused cases the last
  // three fields are not read.
  const std::vector<Case> cases = {
      {"two new issues",
       {made_issue(130, 30), made_issue(129, 35)},
       "",
       {130, 129, 128, 127},
       26,
       30},
      {"issue 128 again, same count", {refetched_128(41)}, "", {128, 127}, 24, 41},
      {"issue 128 again, one more", {refetched_128(42)}, "", {128, 127}, 24, 42},
      {"issue 128 again, one fewer",
       {refetched_128(40)},
       "本期项目列表不完整，已保留本地内容",
       {},
       0,
       0},
      {"129 and a fuller 128",
       {made_issue(129, 20), refetched_128(41)},
       "月刊不完整，已保留本地内容",
       {},
       0,
       0},
      {"a gap above 128", {made_issue(130, 30)}, "月刊不完整，已保留本地内容", {}, 0, 0},
      {"an incomplete new issue", {made_issue(129, 0)}, "月刊不完整，已保留本地内容", {}, 0, 0},
      {"nothing fetched", {}, "未找到月刊", {}, 0, 0},
  };
  for (const auto& c : cases) {
    auto merged = Monthly::updated(monthly::builtin(), c.fetched, now);
    if (!c.error.empty()) {
      // An unwanted success appears as "merged" in the failure message.
      EXPECT_EQ(merged.ok() ? std::string("merged") : merged.error(), c.error) << c.name;
      continue;
    }
    ASSERT_TRUE(merged.ok()) << c.name << ": " << merged.error();
    EXPECT_EQ(merged->checked, now) << c.name;
    // Has to stop the test on a mismatch, because the loop below indexes into the list.
    ASSERT_EQ(merged->issues.size(), c.issues) << c.name;
    for (std::size_t i = 0; i < c.newest.size(); ++i)
      EXPECT_EQ(merged->issues[i].number, c.newest[i]) << c.name;
    EXPECT_EQ(merged->issues.front().projects.size(), c.first_projects) << c.name;
    // The oldest issue must still be there: merging adds at the front and drops nothing at the
    // end.
    EXPECT_EQ(merged->issues.back().number, 105u) << c.name;
    EXPECT_TRUE(merged->is_complete()) << c.name;
  }
}

TEST(MonthlyUpdated, ReplacesTheNewestIssueAndKeepsTheOlderOnes) {
  const Monthly current = monthly::builtin();
  auto merged = Monthly::updated(current, {refetched_128(41)}, now);
  ASSERT_TRUE(merged.ok()) << merged.error();
  EXPECT_EQ(merged->issues.front().projects.front().summary, "再次取回的介绍。");
  // Skips the replaced front issue; all the others must be equal in full, projects included.
  EXPECT_EQ(std::vector<Issue>(merged->issues.begin() + 1, merged->issues.end()),
            std::vector<Issue>(current.issues.begin() + 1, current.issues.end()));
}

TEST(MonthlyUpdated, AListLongerThanTheBuiltinOneKeepsGrowing) {
  auto first = Monthly::updated(monthly::builtin(), {made_issue(129, 30)}, now);
  ASSERT_TRUE(first.ok()) << first.error();
  // Starts from the first result, not from the built-in list, so 24 + 1 + 2 gives 27 issues.
  auto second = Monthly::updated(*first, {made_issue(131, 30), made_issue(130, 30)}, now + 60);
  ASSERT_TRUE(second.ok()) << second.error();
  EXPECT_EQ(second->issues.size(), 27u);
  EXPECT_EQ(second->checked, now + 60);
  // Behind 131 and 130 comes the 129 of the first merge, unchanged.
  EXPECT_EQ(second->issues[2], made_issue(129, 30));
}

}  // namespace
