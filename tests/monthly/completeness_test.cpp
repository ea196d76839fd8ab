/*
 * Checks `is_complete()` on a single issue and on a whole list through two tables of cases. A case
 * holds a name, a function that changes a valid object in place, and the expected answer. The
 * loops build a fresh object per case, apply the change and compare, so the cases share no state
 * and their order does not matter. The first row of both tables changes nothing, which shows that
 * a later false comes from the change and not from the starting data.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "monthly/builtin.h"
#include "monthly/lists.h"

namespace {

using monthly_test::made_issue;

TEST(IssueIsComplete, JudgesEveryProjectLine) {
  struct Case {
    std::string name;
    std::function<void(Issue&)> change;
    bool complete;
  };
  // Several rows sit on either side of a limit: 200 projects pass and 201 fail; U+3400 and U+9FFF
  // pass, while their outer neighbours U+33FF and U+A000 fail. A single ideograph is enough, even
  // among Latin words.
  const std::vector<Case> cases = {
      {"as made", [](Issue&) {}, true},
      {"no projects", [](Issue& i) { i.projects.clear(); }, false},
      {"200 projects", [](Issue& i) { i = made_issue(i.number, 200); }, true},
      {"201 projects", [](Issue& i) { i = made_issue(i.number, 201); }, false},
      {"repository with a path", [](Issue& i) { i.projects[1].repo = "owner/name/issues"; }, false},
      {"repository without owner", [](Issue& i) { i.projects[1].repo = "name"; }, false},
      {"repeat in another letter case", [](Issue& i) { i.projects[2].repo = "MAKER7/Project-0"; },
       false},
      {"same letters, different names", [](Issue& i) { i.projects[2].repo = "maker7/project-00"; },
       true},
      {"empty category", [](Issue& i) { i.projects[0].category = ""; }, false},
      {"blank category", [](Issue& i) { i.projects[0].category = " \t\u3000"; }, false},
      {"kana only", [](Issue& i) { i.projects[0].summary = "ターミナルのツール。"; }, false},
      {"Hangul only", [](Issue& i) { i.projects[0].summary = "터미널 도구。"; }, false},
      {"Latin word and full stop", [](Issue& i) { i.projects[0].summary = "Terminal。"; }, false},
      {"full-width punctuation", [](Issue& i) { i.projects[0].summary = "，、：！？。"; }, false},
      {"empty summary", [](Issue& i) { i.projects[0].summary = ""; }, false},
      {"one ideograph among Latin", [](Issue& i) { i.projects[0].summary = "A fast 库 for C"; },
       true},
      {"first of Extension A", [](Issue& i) { i.projects[0].summary = "\u3400"; }, true},
      {"just before Extension A", [](Issue& i) { i.projects[0].summary = "\u33ff"; }, false},
      {"last unified ideograph", [](Issue& i) { i.projects[0].summary = "\u9fff"; }, true},
      {"Yi syllable after the block", [](Issue& i) { i.projects[0].summary = "\ua000"; }, false},
  };
  for (const auto& c : cases) {
    // Three projects are the fewest that work here, since some cases write to `projects[2]`.
    Issue issue = made_issue(7, 3);
    c.change(issue);
    // EXPECT lets the loop go on after a mismatch, and the name tells which row failed.
    EXPECT_EQ(issue.is_complete(), c.complete) << c.name;
  }
}

TEST(MonthlyIsComplete, ComparesTheListWithTheBuiltinOne) {
  struct Case {
    std::string name;
    std::function<void(Monthly&)> change;
    bool complete;
  };
  // Issue 129 in front passes and 130 fails, because the numbers must run down by one from the
  // top.
  const std::vector<Case> cases = {
      {"the built-in list", [](Monthly&) {}, true},
      {"23 issues", [](Monthly& m) { m.issues.pop_back(); }, false},
      {"oldest issue 106",
       [](Monthly& m) {
         // Dropping the last issue while adding one in front keeps the length, so this row fails
         // for its missing oldest issue and not for being short.
         m.issues.pop_back();
         m.issues.insert(m.issues.begin(), made_issue(129, 40));
       },
       false},
      {"issue 105 with 39 projects", [](Monthly& m) { m.issues.back().projects.pop_back(); },
       false},
      {"issue 105 with one more project",
       [](Monthly& m) {
         // The extra project has an ideograph in its summary, so only the larger count is on
         // trial.
         m.issues.back().projects.push_back({"someone/new-one", "C", "新项目。"});
       },
       true},
      {"a longer list", [](Monthly& m) { m.issues.insert(m.issues.begin(), made_issue(129, 3)); },
       true},
      {"a gap at the top",
       [](Monthly& m) { m.issues.insert(m.issues.begin(), made_issue(130, 3)); }, false},
      {"newest first only", [](Monthly& m) { std::swap(m.issues[0], m.issues[1]); }, false},
      {"a repeated issue", [](Monthly& m) { m.issues.insert(m.issues.begin(), m.issues.front()); },
       false},
      {"an incomplete issue",
       [](Monthly& m) { m.issues[3].projects[0].repo = m.issues[3].projects[1].repo; }, false},
      {"a summary without ideographs",
       [](Monthly& m) { m.issues[0].projects[5].summary = "Tool。"; }, false},
      {"an empty list", [](Monthly& m) { m.issues.clear(); }, false},
  };
  for (const auto& c : cases) {
    // Rows index `issues[3]` and `projects[5]` directly, so the built-in list needs at least four
    // issues, and six projects in the first.
    Monthly list = monthly::builtin();
    c.change(list);
    EXPECT_EQ(list.is_complete(), c.complete) << c.name;
  }
}

}  // namespace
