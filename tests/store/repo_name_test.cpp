/*
 * Checks the rules for a catalog repository name: two parts around a single slash, each starting
 * with something other than a dot.
 */
#include "store/repo_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ValidRepo, FollowsTheCatalogNameRules) {
  // Exactly the longest part allowed, so adding one character on either side must be refused.
  const std::string long_part(120, 'a');
  struct Case {
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {"owner/name", true},
      {"o-w_n.er/na..me", true},
      {long_part + "/" + long_part, true},
      {long_part + "a/x", false},
      {"x/" + long_part + "a", false},
      {"owner", false},
      {"/name", false},
      {"owner/", false},
      {"a/b/c", false},
      {".hidden/name", false},
      {"owner/.name", false},
      {"own er/name", false},
      {"ówner/name", false},
      {"owner/name\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(store::valid_repo(c.name), c.valid) << c.name;
}

}  // namespace
