/*
 * Checks the project index embedded in the program, not the parser with made-up input. The names
 * come from parse_project_index, and the tags are read from the same text by a second, plain JSON
 * parse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>

#include "embedded/project_index_json.h"
#include "json/strict.h"
#include "store/catalog.h"
#include "store/names.h"
#include "text/unicode.h"

namespace {

constexpr std::array<std::string_view, 13> known_tags = {
    "developer", "ai",    "system", "productivity", "graphics", "servers",      "reading",
    "network",   "media", "games",  "privacy",      "other",    "communication"};

TEST(BuiltinProjectIndex, NamesEachKnownRepositoryOnceWithOneOrTwoTags) {
  const auto index = catalog::parse_project_index(embedded::project_index_json);
  ASSERT_TRUE(index) << index.error();
  ASSERT_FALSE(index->empty());

  std::set<std::string> folded;
  for (const auto& repo : *index) {
    EXPECT_TRUE(store::valid_repo(repo)) << repo;
    // Names are compared in lower case, so two spellings of one repository count as a repeat;
    // insert answers false for the second one.
    EXPECT_TRUE(folded.insert(text::ascii_lower(repo)).second) << repo << " appears twice";
  }

  const auto read = json::parse(embedded::project_index_json);
  ASSERT_TRUE(read);
  // Equal sizes show that the index parser dropped no entry.
  ASSERT_EQ(read->size(), index->size());
  for (const auto& [repo, tags] : read->items()) {
    // Stops the test on a wrong count, because the tags are indexed further down.
    ASSERT_TRUE(tags.size() == 1 || tags.size() == 2) << repo;
    for (const auto& tag : tags) {
      const auto name = tag.get<std::string>();
      EXPECT_NE(std::find(known_tags.begin(), known_tags.end(), name), known_tags.end())
          << repo << ": " << name;
    }
    if (tags.size() == 2) {
      EXPECT_NE(tags[0], tags[1]) << repo;
    }
  }
}

}  // namespace
