/*
 * Pins the JSON form of the monthly list in both directions. A list written with to_json and
 * json::write must match an exact string and come back equal through read_monthly. A table then
 * marks which texts read_monthly takes, and read_issues is held to a bare array of issues.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monthly/monthly.h"

namespace {

TEST(MonthlyJson, WritesCompactRecordsInDeclarationOrder) {
  const Monthly list{1767225600, {Issue{128, {Project{"a/b", "C", "一句话。"}}}, Issue{127, {}}}};
  // The exact match catches changed key order or added spaces, which reading back would not
  // notice.
  EXPECT_EQ(
      json::write(monthly::to_json(list)),
      R"({"checked":1767225600,"issues":[{"number":128,"projects":[{"repo":"a/b","category":"C",)"
      R"("summary":"一句话。"}]},{"number":127,"projects":[]}]})");
  auto back = monthly::read_monthly(json::write(monthly::to_json(list)));
  ASSERT_TRUE(back.ok()) << back.error();
  EXPECT_EQ(*back, list);
}

TEST(MonthlyJson, ReadsKeysInAnyOrderAndRefusesMissingOrIllTypedOnes) {
  struct Case {
    std::string text;
    bool ok;
  };
  const std::string project = R"({"repo":"a/b","category":"C","summary":"句。"})";
  // Inserts the text as it is, so the entry can be any JSON value, even the bare string "a/b".
  const auto with_project = [](const std::string& p) {
    return R"({"checked":1,"issues":[{"number":7,"projects":[)" + p + "]}]}";
  };
  // The accepted numbers reach the very ends of their types: 9223372036854775807 passes for
  // checked and one more fails, as do 4294967295 and 4294967296 for an issue number. 1.0 and 1e2
  // are refused although their values are whole. Unknown keys are skipped, but a repeated key or
  // text after the object is an error.
  const std::vector<Case> cases = {
      {with_project(project), true},
      {R"({"extra":[1],"issues":[{"projects":[{"summary":"句。","x":null,"category":"C","repo":"a/b"}],"number":7}],"checked":-3})",
       true},
      {R"({"checked":9223372036854775807,"issues":[]})", true},
      {R"({"checked":-9223372036854775808,"issues":[]})", true},
      {R"({"checked":9223372036854775808,"issues":[]})", false},
      {R"({"checked":1.0,"issues":[]})", false},
      {R"({"checked":"1","issues":[]})", false},
      {R"({"issues":[]})", false},
      {R"({"checked":1})", false},
      {R"({"checked":1,"issues":{}})", false},
      {R"({"checked":1,"issues":[{"number":4294967295,"projects":[]}]})", true},
      {R"({"checked":1,"issues":[{"number":4294967296,"projects":[]}]})", false},
      {R"({"checked":1,"issues":[{"number":-1,"projects":[]}]})", false},
      {R"({"checked":1,"issues":[{"number":1e2,"projects":[]}]})", false},
      {R"({"checked":1,"issues":[{"projects":[]}]})", false},
      {R"({"checked":1,"issues":[{"number":1}]})", false},
      {R"({"checked":1,"issues":[[]]})", false},
      {with_project(R"({"repo":"a/b","category":"C"})"), false},
      {with_project(R"({"repo":5,"category":"C","summary":"句。"})"), false},
      {with_project(R"({"repo":"a/b","category":null,"summary":"句。"})"), false},
      {with_project(R"("a/b")"), false},
      {R"({"checked":1,"checked":2,"issues":[]})", false},
      {R"({"checked":1,"issues":[]} [])", false},
      {R"([])", false},
  };
  for (const auto& c : cases) {
    auto read = monthly::read_monthly(c.text);
    EXPECT_EQ(read.ok(), c.ok) << c.text;
  }
  // Refers to the case with shuffled and extra keys by its position, so it must stay second in the
  // table.
  auto read = monthly::read_monthly(cases[1].text);
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(*read, (Monthly{-3, {Issue{7, {Project{"a/b", "C", "句。"}}}}}));
}

TEST(MonthlyJson, ReadsTheBuiltinFormAsAnArrayOfIssues) {
  auto issues = monthly::read_issues(R"([{"number":2,"projects":[]},{"number":1,"projects":[]}])");
  ASSERT_TRUE(issues.ok()) << issues.error();
  EXPECT_EQ(*issues, (std::vector<Issue>{Issue{2, {}}, Issue{1, {}}}));
  // The object form that read_monthly takes is refused here; the two readers are not
  // interchangeable.
  EXPECT_FALSE(monthly::read_issues(R"({"checked":0,"issues":[]})").ok());
}

}  // namespace
