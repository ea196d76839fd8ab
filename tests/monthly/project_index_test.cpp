/*
 * Checks the embedded project index against the built-in issues: each repo it lists must occur in
 * one of them with the same spelling, letter case included.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "embedded/project_index_json.h"
#include "monthly/builtin.h"
#include "store/catalog.h"

namespace {

TEST(BuiltinProjectIndex, ListsOnlyProjectsOfTheBuiltInIssuesAsTheyWroteThem) {
  std::set<std::string, std::less<>> projects;
  for (const auto& issue : monthly::builtin_issues())
    for (const auto& project : issue.projects) projects.insert(project.repo);

  const auto index = catalog::parse_project_index(embedded::project_index_json);
  ASSERT_TRUE(index) << index.error();
  for (const auto& repo : *index) EXPECT_TRUE(projects.contains(repo)) << repo;
  // An empty index would pass the loop above, so one entry is named.
  EXPECT_TRUE(index->contains("wireshark/wireshark"));
}

}  // namespace
