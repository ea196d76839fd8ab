/*
 * Writes and reads the JSON that chat-completions servers exchange. completion() builds the answer
 * body, which chat() sends unchanged and translation_service() fills with a translated object. On
 * the request side numbered_object() takes the source texts out of the prompt, and its empty
 * result becomes a 400. Fixed bodies are built once, when the handler is made.
 */
#include "fakes/chat.h"

#include <utility>

namespace fakes {
namespace {

using Json = nlohmann::json;

// The line break is part of the heading, so the object is expected right at the start of the next
// line.
constexpr const char* source_heading = "【源文】\n";

}  // namespace

std::string completion(const std::string& content,
                       const std::optional<std::string>& finish_reason) {
  Json choice = {{"index", 0}, {"message", {{"role", "assistant"}, {"content", content}}}};
  // Without a reason the member is still written, as JSON null.
  choice["finish_reason"] = finish_reason ? Json(*finish_reason) : Json(nullptr);
  const Json body = {
      {"id", "chatcmpl-7f3a"},
      {"object", "chat.completion"},
      {"created", 1767225600},
      {"model", "fake-model"},
      {"choices", Json::array({choice})},
      {"usage", {{"prompt_tokens", 12}, {"completion_tokens", 5}, {"total_tokens", 17}}},
  };
  return body.dump();
}

Handler chat(const std::string& content, const std::optional<std::string>& finish_reason) {
  return [body = completion(content, finish_reason)](const httplib::Request&,
                                                     httplib::Response& response) {
    response.status = 200;
    response.set_content(body, "application/json");
  };
}

Handler chat_error(int status, const std::string& message, httplib::Headers headers) {
  const Json body = {{"error", {{"message", message}, {"type", "error"}, {"code", status}}}};
  return
      [status, text = body.dump(), headers](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        for (const auto& [name, value] : headers) response.set_header(name, value);
        response.set_content(text, "application/json");
      };
}

Handler event_stream(const std::string& content) {
  std::string body;
  // One character per chunk; a character never splits across two.
  for (std::size_t start = 0; start < content.size();) {
    // dump() throws on text that is not valid UTF-8, so a chunk must hold whole characters. Bytes
    // of the form 10xxxxxx continue a character: "中a" is E4 B8 AD 61 and goes out as 3 bytes, then
    // 1.
    std::size_t end = start + 1;
    while (end < content.size() && (static_cast<unsigned char>(content[end]) & 0xC0) == 0x80) ++end;
    const Json chunk = {
        {"id", "chatcmpl-7f3a"},
        {"object", "chat.completion.chunk"},
        {"choices",
         {{{"index", 0}, {"delta", {{"content", content.substr(start, end - start)}}}}}}};
    body += "data: " + chunk.dump() + "\n\n";
    start = end;
  }
  body += "data: [DONE]\n\n";
  return [body](const httplib::Request&, httplib::Response& response) {
    response.status = 200;
    response.set_content(body, "text/event-stream");
  };
}

std::optional<Json> numbered_object(const httplib::Request& request) {
  // With exceptions off, text that is not JSON gives a discarded value, which is_object() then
  // refuses.
  const Json body = Json::parse(request.body, nullptr, false);
  if (!body.is_object() || !body.contains("messages") || !body["messages"].is_array() ||
      body["messages"].size() != 1)
    return std::nullopt;
  const Json& message = body["messages"][0];
  if (!message.is_object() || message.value("role", "") != "user" || !message.contains("content") ||
      !message["content"].is_string())
    return std::nullopt;
  const std::string prompt = message["content"].get<std::string>();
  const auto start = prompt.find(source_heading);
  if (start == std::string::npos) return std::nullopt;
  const auto from = start + std::string(source_heading).size();
  // The object's line must end with a line break; an object that closes the prompt without one is
  // not found.
  const auto end = prompt.find('\n', from);
  if (end == std::string::npos) return std::nullopt;
  Json numbered = Json::parse(prompt.substr(from, end - from), nullptr, false);
  if (!numbered.is_object()) return std::nullopt;
  return numbered;
}

Handler translation_service(std::function<std::string(const std::string&)> translate) {
  // httplib serves connections on several threads, so `translate` may run concurrently and has to
  // guard any state it changes.
  return [translate = std::move(translate)](const httplib::Request& request,
                                            httplib::Response& response) {
    const std::optional<Json> numbered = numbered_object(request);
    if (!numbered) {
      response.status = 400;
      response.set_content(R"({"object":"error","message":"bad request","code":400})",
                           "application/json");
      return;
    }
    Json translated = Json::object();
    // The keys stay as they came, so each translation can be matched to its text. A value that is
    // not a string becomes "" without a call to `translate`.
    for (const auto& [key, text] : numbered->items())
      translated[key] = text.is_string() ? translate(text.get<std::string>()) : "";
    response.status = 200;
    // The object travels as text inside the message content, so a client parses JSON twice: the
    // completion, then its content.
    response.set_content(completion(translated.dump()), "application/json");
  };
}

}  // namespace fakes
