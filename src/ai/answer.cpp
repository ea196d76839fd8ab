/*
 * Turns the JSON body of a chat-completion answer into text the program can use, or refuses it
 * with one fixed sentence. decode is the way in for a Request: message_text takes the message out
 * of the body, decode applies the limits common to every task, and the task name then picks a
 * stricter check for keywords or search. Text of other tasks is returned once it passes the common
 * limits. No state is kept between calls.
 */
#include "ai/answer.h"

#include <utility>
#include <vector>

#include "text/unicode.h"

namespace ai {
namespace {

constexpr const char* refused = "AI 返回的内容不完整或不符合要求，请重试";
// Reported when the request's own input cannot be used, as opposed to a bad answer from the model.
constexpr const char* bad_input = "请检查 AI 请求内容或缩短原文";

constexpr std::size_t text_limit = 16'384;
// Counted in UTF-8 bytes, so 120 leaves room for 40 Chinese characters of three bytes each.
constexpr std::size_t keywords_limit = 120;
constexpr std::size_t max_words = 6;
constexpr std::size_t max_matches = 3;
constexpr std::size_t reason_limit = 300;  // UTF-16 code units

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// Leaks what the model must never repeat: the user's key or a web address.
bool leaks(std::string_view text, std::string_view key) {
  // Searching for an empty key would succeed in any text, so without the emptiness test a request
  // with no key would have every answer refused.
  return (!key.empty() && contains(text, key)) || contains(text, "://");
}

Result<std::string> keywords(std::string_view text) {
  if (text.size() > keywords_limit) return fail(refused);
  // A word starts where a non-space follows a space or the beginning, so a run of spaces adds
  // nothing. Of the white space, only U+0020 gets past the character test below; a tab or line
  // feed refuses the text.
  std::size_t words = 0;
  bool in_word = false;
  for (const char32_t c : text::decode(text)) {
    const bool space = text::is_white_space(c);
    if (!space && !in_word) ++words;
    in_word = !space;
    const bool allowed = text::is_alphabetic(c) || text::is_numeric(c) || c == U' ' || c == U'+' ||
                         c == U'#' || c == U'.' || c == U'-' || c == U'_';
    if (!allowed) return fail(refused);
  }
  if (words > max_words) return fail(refused);
  return std::string(text);
}

// The JSON text inside an optional code fence whose info word is empty or "json".
std::optional<std::string_view> unfenced(std::string_view text) {
  constexpr std::string_view fence = "```";
  if (!text.starts_with(fence)) return text;
  std::string_view rest = text.substr(fence.size());
  const auto line_feed = rest.find('\n');
  if (line_feed == std::string_view::npos) return std::nullopt;
  const std::string_view info = text::trim(rest.substr(0, line_feed));
  if (!info.empty() && !text::ascii_iequal(info, "json")) return std::nullopt;
  rest.remove_prefix(line_feed + 1);
  // The closing fence must end the text: "```json\n[]\n```" gives "[]", while words after the
  // fence give nullopt.
  if (rest.size() < fence.size() || !rest.ends_with(fence)) return std::nullopt;
  rest.remove_suffix(fence.size());
  return text::trim(rest);
}

// Keeps only matches that name a candidate from the request. One bad entry refuses the whole
// answer; an empty list is accepted.
Result<std::string> matches(const Request& request, std::string_view text, std::string_view key) {
  auto input = json::parse(request.input);
  if (!input || !input->is_object()) return fail(bad_input);
  const auto candidates = input->find("candidates");
  if (candidates == input->end() || !candidates->is_array()) return fail(bad_input);

  const std::optional<std::string_view> inner = unfenced(text);
  if (!inner) return fail(refused);
  auto parsed = json::parse(*inner);
  if (!parsed) return fail(refused);
  // Points into parsed, either at a bare array or at the array under "matches", so parsed must
  // outlive the loop.
  const json::Value* list = &*parsed;
  if (!parsed->is_array()) {
    if (!parsed->is_object()) return fail(refused);
    const auto found = parsed->find("matches");
    if (found == parsed->end() || !found->is_array()) return fail(refused);
    list = &*found;
  }
  if (list->size() > max_matches) return fail(refused);

  json::Ordered accepted = json::Ordered::array();
  std::vector<std::string> taken;
  for (const json::Value& match : *list) {
    if (!match.is_object()) return fail(refused);
    const auto id = match.find("id");
    const auto reason = match.find("reason");
    if (id == match.end() || !id->is_string() || reason == match.end() || !reason->is_string())
      return fail(refused);
    const std::string_view wanted = text::trim(id->get_ref<const std::string&>());
    const std::string* own = nullptr;
    for (const json::Value& candidate : *candidates) {
      if (!candidate.is_object()) continue;
      const auto candidate_id = candidate.find("id");
      if (candidate_id == candidate.end() || !candidate_id->is_string()) continue;
      // The model may change the case of an id, but the candidate's own spelling is what goes into
      // the result.
      if (text::ascii_iequal(candidate_id->get_ref<const std::string&>(), wanted)) {
        own = &candidate_id->get_ref<const std::string&>();
        break;
      }
    }
    if (own == nullptr || own->empty()) return fail(refused);
    const std::string_view why = text::trim(reason->get_ref<const std::string&>());
    // decode has already run leaks on the raw text, but a JSON escape such as ":\/\/" shows its
    // address only after parsing.
    if (why.empty() || text::utf16_length(why) > reason_limit ||
        why.find_first_of("<>") != std::string_view::npos || leaks(why, key))
      return fail(refused);
    // Comparing the candidates' spellings also catches a repeat that differs only in case.
    for (const std::string& earlier : taken) {
      if (earlier == *own) return fail(refused);
    }
    taken.push_back(*own);
    accepted.push_back(json::Ordered{{"id", *own}, {"reason", std::string(why)}});
  }
  return json::write(json::Ordered{{"matches", std::move(accepted)}});
}

}  // namespace

std::optional<std::string> message_text(std::string_view body, bool finish_required) {
  auto answer = json::parse(body);
  if (!answer || !answer->is_object()) return std::nullopt;
  const auto choices = answer->find("choices");
  if (choices == answer->end() || !choices->is_array() || choices->empty()) return std::nullopt;
  const json::Value& choice = choices->front();
  if (!choice.is_object()) return std::nullopt;
  const auto finish = choice.find("finish_reason");
  const bool absent = finish == choice.end() || finish->is_null();
  // A null reason counts as absent, which finish_required decides. One that is present must be
  // "stop", so "length", an answer cut short, is refused.
  if (absent ? finish_required : (!finish->is_string() || *finish != "stop")) return std::nullopt;
  const auto message = choice.find("message");
  if (message == choice.end() || !message->is_object()) return std::nullopt;
  const auto content = message->find("content");
  if (content == message->end() || !content->is_string()) return std::nullopt;
  std::string_view text = text::trim(content->get_ref<const std::string&>());
  constexpr std::string_view think_end = "</think>";
  // Drops the reasoning up to the first closing tag, even with no opening tag: "<think>a</think>
  // b" becomes "b".
  if (const auto end = text.find(think_end); end != std::string_view::npos)
    text = text::trim(text.substr(end + think_end.size()));
  return std::string(text);
}

Result<std::string> decode(const Request& request, std::string_view body) {
  const std::optional<std::string> content = message_text(body, false);
  if (!content) return fail(refused);
  const std::string& text = *content;
  // Trimmed so that spaces around the stored key do not hide a match. The view refers to the
  // request's own string.
  const std::string_view key =
      text::valid_utf8(request.api_key) ? text::trim(request.api_key) : std::string_view();
  // A "<think>" still here was not removed by message_text, for example because its block never
  // closed.
  if (text.empty() || text.size() > text_limit || contains(text, "<think>") || leaks(text, key))
    return fail(refused);
  if (request.task == "keywords") return keywords(text);
  if (request.task == "search") return matches(request, text, key);
  return text;
}

}  // namespace ai
