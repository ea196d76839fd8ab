/*
 * Feeds complete chat replies to translation::decode and checks that it returns exactly n trimmed
 * texts or one fixed error. The reply() helper wraps the model's text in the outer JSON, so a row
 * can vary the text and the finish reason separately. The second test covers numbering beyond
 * nine, where text order and number order part.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ai/translation_service.h"
#include "json/strict.h"

namespace {

constexpr const char* incomplete = "翻译服务返回的内容不完整，请重试";

// An absent finish leaves the member out, while nullptr becomes a JSON null that is still written,
// because the test below asks whether the optional is filled and not what it holds. Both must be
// refused, as only "stop" marks a finished answer.
std::string reply(const std::string& content, std::optional<json::Value> finish = "stop") {
  json::Value choice = {{"index", 0}, {"message", {{"role", "assistant"}, {"content", content}}}};
  if (finish) choice["finish_reason"] = *finish;
  return json::write(json::Value{{"choices", {choice}}, {"model", "Index-Translate-35B-A3B"}});
}

TEST(TranslationDecode, ReadsMembersOneToNTrimmed) {
  const std::vector<std::string> two = {"甲", "乙"};
  struct Case {
    std::string reply;
    std::size_t n;
    std::optional<std::vector<std::string>> expected;  // nothing: incomplete
  };
  // Position does not matter, only the numbers do: "2" before "1" still gives 甲, 乙. A code fence
  // must be closed and its label lower case. A number too many or too few, a repeated number, a
  // blank or non-string value, or text after the object spoils the whole reply.
  const std::vector<Case> cases = {
      {reply(R"({"1":" 甲 ","2":"乙\n"})"), 2, two},
      {reply(R"({"2":"乙","1":"甲"})"), 2, two},
      {reply("```json\n{\"1\":\"甲\",\"2\":\"乙\"}\n```"), 2, two},
      {reply("```\n{\"1\":\"甲\",\"2\":\"乙\"}```"), 2, two},
      {reply("<think>先想想</think>\n{\"1\":\"甲\",\"2\":\"乙\"}"), 2, two},
      {reply("```json\n{\"1\":\"甲\",\"2\":\"乙\"}"), 2, std::nullopt},
      {reply("```JSON\n{\"1\":\"甲\",\"2\":\"乙\"}\n```"), 2, std::nullopt},
      {reply(R"({"1":"甲","2":"乙"})", "length"), 2, std::nullopt},
      {reply(R"({"1":"甲","2":"乙"})", std::nullopt), 2, std::nullopt},
      {reply(R"({"1":"甲","2":"乙"})", nullptr), 2, std::nullopt},
      {reply(R"({"0":"甲","1":"乙"})"), 2, std::nullopt},
      {reply(R"({"1":"甲","2":"  "})"), 2, std::nullopt},
      {reply(R"({"1":"甲","2":"乙","3":"丙"})"), 2, std::nullopt},
      {reply(R"({"1":"甲"})"), 2, std::nullopt},
      {reply(R"({"1":"甲","2":2})"), 2, std::nullopt},
      {reply(R"({"1":"甲","2":null})"), 2, std::nullopt},
      {reply(R"({"1":"甲","1":"乙"})"), 2, std::nullopt},
      {reply(R"(["甲","乙"])"), 2, std::nullopt},
      {reply(R"({"1":"甲","2":"乙"} 多余)"), 2, std::nullopt},
      {R"({"choices":[]})", 1, std::nullopt},
      {"not json", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    auto decoded = translation::decode(c.reply, c.n);
    if (c.expected) {
      ASSERT_TRUE(decoded.ok()) << c.reply;
      EXPECT_EQ(*decoded, *c.expected);
    } else {
      ASSERT_FALSE(decoded.ok()) << c.reply;
      EXPECT_EQ(decoded.error(), incomplete);
    }
  }
}

TEST(TranslationDecode, ReadsTenAfterNine) {
  // Keeps the members in the order they are inserted, so the reply lists 1 to 12 as a model would.
  json::Ordered numbered = json::Ordered::object();
  for (int i = 1; i <= 12; ++i) numbered[std::to_string(i)] = "译" + std::to_string(i);
  auto decoded = translation::decode(reply(json::write(numbered)), 12);
  ASSERT_TRUE(decoded.ok());
  // Reading the keys in text order would give 1, 10, 11, 12, 2 and so on, which would put 译6 at
  // index 8 instead of 译9.
  EXPECT_EQ((*decoded)[8], "译9");
  EXPECT_EQ((*decoded)[9], "译10");
  EXPECT_EQ((*decoded)[11], "译12");
}

}  // namespace
