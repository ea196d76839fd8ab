#include "ai/excerpts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using translation::Range;

constexpr const char* invalid = "原文的翻译范围无效";
constexpr std::uint64_t huge = std::numeric_limits<std::uint64_t>::max();

std::vector<Range> many(std::size_t count) {
  std::vector<Range> ranges;
  for (std::uint64_t i = 0; i < count; ++i) ranges.push_back({i * 2, i * 2 + 1});
  return ranges;
}

TEST(TranslationExcerpts, CutsAscendingRangesOutOfTheText) {
  // "😀" takes two units, "é" one.
  const std::string text = "Hello 😀 wörld\nnext line";
  auto found = translation::excerpts(text, {{0, 5}, {5, 8}, {8, 14}, {15, 19}});
  ASSERT_TRUE(found.ok()) << found.error();
  ASSERT_EQ(found->size(), 4u);
  EXPECT_EQ((*found)[0].key, "0:5");
  EXPECT_EQ((*found)[0].text, "Hello");
  EXPECT_EQ((*found)[1].key, "5:8");
  EXPECT_EQ((*found)[1].text, " 😀");
  EXPECT_EQ((*found)[2].text, " wörld");
  EXPECT_EQ((*found)[3].key, "15:19");
  EXPECT_EQ((*found)[3].text, "next");

  const std::string long_text(2000, 'a');
  auto whole_budget = translation::excerpts(long_text, {{100, 1900}});
  ASSERT_TRUE(whole_budget.ok());
  EXPECT_EQ((*whole_budget)[0].text.size(), 1800u);
  EXPECT_TRUE(translation::excerpts(std::string(48, 'a'), many(24)).ok());
}

TEST(TranslationExcerpts, RefusesEveryBadRange) {
  const std::string text = "0123456789abcdefghij 😀 end";  // the emoji is at units 21 and 22
  const std::string long_text(2000, 'a');
  struct Case {
    std::string text;
    std::vector<Range> ranges;
  };
  const std::vector<Case> cases = {
      {text, {}},
      {std::string(50, 'a'), many(25)},
      {text, {{10, 20}, {0, 5}}},
      {text, {{0, 10}, {5, 15}}},
      {text, {{5, 5}}},
      {text, {{6, 5}}},
      {long_text, {{0, 900}, {900, 1801}}},
      {long_text, {{0, 1801}}},
      {"   \n\t  x", {{0, 6}}},
      {text, {{22, 24}}},          // starts inside the emoji
      {text, {{19, 22}}},          // ends inside the emoji
      {text, {{0, 28}}},           // one unit past the end
      {text, {{huge - 1, huge}}},  // far past the end
      {text, {{0, huge}}},         // a span past every budget
      {text, {{huge, 3}}},
  };
  for (const Case& c : cases) {
    auto found = translation::excerpts(c.text, c.ranges);
    ASSERT_FALSE(found.ok()) << c.ranges.size() << " " << (c.ranges.empty() ? 0 : c.ranges[0].end);
    EXPECT_EQ(found.error(), invalid);
  }
  // The emoji whole, and a range ending at the text's end, are fine.
  EXPECT_TRUE(translation::excerpts(text, {{20, 23}, {23, 27}}).ok());
}

}  // namespace
