/*
 * Feeds ai::decode hand-made chat-completions bodies and checks the text or refusal that comes
 * back. answer wraps a content value in a response body, request builds the matching ai::Request,
 * and run sends a table of cases through decode. The tests move from the outer response, through
 * the text rules of the tasks, to search matches, which are checked against the candidates in the
 * request's own input. run also checks that the request's key does not show up in an outcome.
 */
#include "ai/answer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "json/strict.h"

namespace {

constexpr const char* refused = "AI 返回的内容不完整或不符合要求，请重试";
constexpr const char* marker = "sk-MARKER-7f3a";

// The first two ids differ in case alone, so a match on either spelling must resolve to the first,
// "OBSProject/obs-studio".
const std::string search_input =
    R"({"task":"search","query":"录屏","candidates":[{"id":"OBSProject/obs-studio","title":"OBS"},)"
    R"({"id":"obsproject/OBS-Studio","title":"twin"},{"id":"Acme/Rocket"},{"id":"x/y"}]})";

// The key goes in padded with spaces while the answers below carry it bare, so a search for the
// padded form would miss it there.
ai::Request request(std::string task, std::string input = "{}") {
  return {"custom", "https://ai.example/v1", std::string(" ") + marker + " ",
          "m",      std::move(task),         std::move(input)};
}

// A chat-completions answer whose first choice holds that content.
std::string answer(const json::Value& content, std::optional<json::Value> finish = "stop") {
  json::Value choice = {{"index", 0}, {"message", {{"role", "assistant"}, {"content", content}}}};
  // std::nullopt leaves finish_reason out and nullptr writes it as JSON null; decode must accept
  // both.
  if (finish) choice["finish_reason"] = *finish;
  return json::write(json::Value{{"id", "c-1"}, {"choices", {choice}}});
}

struct Case {
  std::string task;
  std::string body;
  std::string expected;  // the result, or the refusal sentence
};

void run(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const auto input = c.task == "search" ? search_input : std::string("{}");
    auto decoded = ai::decode(request(c.task, input), c.body);
    // Success and refusal fall into one string, so a case needs a single expected value.
    const std::string got = decoded ? *decoded : decoded.error();
    EXPECT_EQ(got, c.expected) << c.task << " " << c.body.substr(0, 200);
    EXPECT_EQ(got.find(marker), std::string::npos);
  }
}

TEST(AiDecode, ReadsTheFirstChoiceAndItsFinishReason) {
  const json::Value two_choices = {
      {"choices",
       {{{"finish_reason", "stop"}, {"message", {{"content", "first"}}}},
        {{"finish_reason", "stop"}, {"message", {{"content", "second"}}}}}}};
  // The finish reason must be exactly "stop", null or missing: "STOP" and the number 0 are refused
  // like "length". With two choices the second is ignored. The "data: " case wraps a valid body in
  // event-stream framing and is still refused.
  run({
      {"project", answer("  用途说明  "), "用途说明"},
      {"project", answer("说明", std::nullopt), "说明"},
      {"project", answer("说明", nullptr), "说明"},
      {"project", answer("说明", "length"), refused},
      {"project", answer("说明", "STOP"), refused},
      {"project", answer("说明", 0), refused},
      {"project", json::write(two_choices), "first"},
      {"project", R"({"choices":[]})", refused},
      {"project", R"({"choices":{}})", refused},
      {"project", R"({"error":{"message":"x"}})", refused},
      {"project", answer(42), refused},
      {"project", answer(nullptr), refused},
      {"project", "not json", refused},
      {"project", "data: " + answer("说明") + "\n\n", refused},
      // a text with two values for one key is refused, not read one way or the other
      {"project", R"({"choices":[{"message":{"content":"a","content":"b"}}]})", refused},
  });
}

TEST(AiDecode, ChecksTheTextOfEveryTask) {
  // Text up to and including the first "</think>" is dropped, even with no opening tag, so
  // "a</think>b</think>c" keeps "b</think>c". A "<think>" left after that refuses the answer.
  // 16,384 letters pass and one more fails. Addresses with a scheme are refused, while plain
  // "example.com/x" passes.
  run({
      {"notes", answer("<think>plan</think>\n\n  修复了崩溃"), "修复了崩溃"},
      {"notes", answer("a</think>b</think>c"), "b</think>c"},
      {"notes", answer("<think>x</think>仍有<think>"), refused},
      {"notes", answer("<think>unfinished"), refused},
      {"notes", answer("</think>   "), refused},
      {"notes", answer(""), refused},
      {"notes", answer(" \n\t\u3000"), refused},
      {"notes", answer(std::string(16'384, 'a')), std::string(16'384, 'a')},
      {"notes", answer(std::string(16'385, 'a')), refused},
      {"notes", answer(std::string("密钥 ") + marker), refused},
      {"project", answer("见 https://example.com"), refused},
      {"project", answer("见 ftp://x"), refused},
      {"project", answer("见 example.com/x"), "见 example.com/x"},
  });
}

TEST(AiDecode, KeywordsAreOneShortLineOfWords) {
  // Six words pass and seven fail; 120 letters pass and 121 fail. Words are parted by an ASCII
  // space: a tab, a newline or U+3000 between them is refused. In the first case the line breaks
  // after "</think>" are gone before that check.
  run({
      {"keywords", answer("<think>好的</think>\n\nscreen recorder"), "screen recorder"},
      {"keywords", answer("notepad++ editor"), "notepad++ editor"},
      {"keywords", answer("录屏 工具"), "录屏 工具"},
      {"keywords", answer("c# .net node_js vue-3"), "c# .net node_js vue-3"},
      {"keywords", answer("a b c d e f"), "a b c d e f"},
      {"keywords", answer("a b c d e f g"), refused},
      {"keywords", answer("screen, recorder"), refused},
      {"keywords", answer("\"screen recorder\""), refused},
      {"keywords", answer("screen\trecorder"), refused},
      {"keywords", answer("screen\nrecorder"), refused},
      {"keywords", answer("screen\u3000recorder"), refused},
      {"keywords", answer(std::string(120, 'a')), std::string(120, 'a')},
      {"keywords", answer(std::string(121, 'a')), refused},
  });
}

TEST(AiDecode, SearchMatchesAreCheckedOneByOne) {
  // The list is pasted in as raw JSON text, so a case can repeat a key within one object, as the
  // last one does.
  const auto matches = [](const std::string& list) {
    return answer(R"({"matches":)" + list + "}");
  };
  const std::string empty = R"({"matches":[]})";
  // Expected from " acme/rocket " and " 火箭 ": both are trimmed, and the id takes the candidate's
  // spelling.
  const std::string rocket = R"({"matches":[{"id":"Acme/Rocket","reason":"火箭"}]})";
  std::string astral_reason;
  // 150 emoji are 300 UTF-16 units and 600 bytes. They pass and one more letter fails, so a limit
  // of 150 counted in bytes or UTF-16 units would break the passing case.
  for (int i = 0; i < 150; ++i) astral_reason += "😀";
  // A fence needs a line break after its opening line and a full closing fence; its tag may be
  // absent or "json" in any case. A bare array stands for the matches list, and a key beside
  // matches is dropped. Repeated ids are refused even when they differ in case.
  run({
      {"search", answer("```json\n{\"matches\":[]}\n```"), empty},
      {"search", answer("```JSON\n{\"matches\":[]}\n```"), empty},
      {"search", answer("```Json \n{\"matches\":[]}```"), empty},
      {"search", answer("```\n{\"matches\":[]}\n```"), empty},
      {"search", answer("```js\n{\"matches\":[]}\n```"), refused},
      {"search", answer("```jsonc\n{\"matches\":[]}\n```"), refused},
      {"search", answer("```{\"matches\":[]}```"), refused},
      {"search", answer("```json\n{\"matches\":[]}"), refused},
      {"search", answer("```json\n``"), refused},
      {"search", answer(R"({"matches":[],"note":"x"})"), empty},
      {"search", answer(R"([{"id":" acme/rocket ","reason":" 火箭 "}])"), rocket},
      {"search", answer(R"({"matches":{}})"), refused},
      {"search", answer(R"({"other":[]})"), refused},
      {"search", answer("没有"), refused},
      // the candidate's own spelling, and the first of two case twins
      {"search", matches(R"([{"id":"obsproject/obs-studio","reason":"录屏"}])"),
       R"({"matches":[{"id":"OBSProject/obs-studio","reason":"录屏"}]})"},
      {"search",
       matches(R"([{"reason":"a","id":"x/y"},{"id":"Acme/Rocket","reason":"b"},)"
               R"({"id":"OBSPROJECT/OBS-STUDIO","reason":"c"}])"),
       R"({"matches":[{"id":"x/y","reason":"a"},{"id":"Acme/Rocket","reason":"b"},)"
       R"({"id":"OBSProject/obs-studio","reason":"c"}]})"},
      {"search",
       matches(R"([{"id":"x/y","reason":"a"},{"id":"Acme/Rocket","reason":"b"},)"
               R"({"id":"OBSProject/obs-studio","reason":"c"},{"id":"x/y","reason":"d"}])"),
       refused},
      {"search", matches(R"([{"id":"x/y","reason":"a"},{"id":"X/Y","reason":"b"}])"), refused},
      {"search", matches(R"([{"id":"nobody/none","reason":"a"}])"), refused},
      {"search", matches(R"([{"id":"x/y","reason":"  "}])"), refused},
      {"search", matches(R"([{"id":"x/y"}])"), refused},
      {"search", matches(R"([{"id":7,"reason":"a"}])"), refused},
      {"search", matches(R"(["x/y"])"), refused},
      {"search", matches(R"([{"id":"x/y","reason":"<b>好</b>"}])"), refused},
      {"search", matches(R"([{"id":"x/y","reason":"a > b"}])"), refused},
      {"search", matches(R"([{"id":"x/y","reason":"见 http://x"}])"), refused},
      {"search", matches(std::string(R"([{"id":"x/y","reason":"key )") + marker + "\"}]"), refused},
      {"search", matches(R"([{"id":"x/y","reason":")" + astral_reason + "\"}]"),
       R"({"matches":[{"id":"x/y","reason":")" + astral_reason + "\"}]}"},
      {"search", matches(R"([{"id":"x/y","reason":")" + astral_reason + "a\"}]"), refused},
      {"search", matches(R"([{"id":"x/y","reason":"a","reason":"b"}])"), refused},
  });
}

TEST(AiDecode, SearchNeedsTheRequestsCandidates) {
  // Candidates missing, candidates not an array, and unreadable JSON. The answer is valid each
  // time, so the error must blame the request and differ from refused.
  for (const std::string input : {R"({"task":"search"})", R"({"candidates":{}})", "{"}) {
    auto decoded = ai::decode(request("search", input), answer(R"({"matches":[]})"));
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error(), "请检查 AI 请求内容或缩短原文");
  }
  // A candidate with an empty id is never a match.
  auto empty_id = ai::decode(request("search", R"({"candidates":[{"id":""}]})"),
                             answer(R"([{"id":" ","reason":"a"}])"));
  // The answer's id " " trims to "" and would equal the candidate's empty id, so equality alone
  // must not make a match.
  ASSERT_FALSE(empty_id.ok());
  EXPECT_EQ(empty_id.error(), refused);
}

}  // namespace
