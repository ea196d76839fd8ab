#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "fakes/fake_host.h"

// Handlers that speak like chat-completions servers: the AI providers (OpenAI-compatible
// answers with `id`, `model`, `choices` and `usage`, JSON error bodies) and the translation
// service, an OpenAI-compatible vLLM server.
namespace fakes {

// The body of a completed chat answer holding `content`; a finish reason of null leaves the
// member out.
std::string completion(const std::string& content,
                       const std::optional<std::string>& finish_reason = "stop");

// 200 with that completion as "application/json".
Handler chat(const std::string& content, const std::optional<std::string>& finish_reason = "stop");

// A provider's JSON error body, {"error":{"message","type","code"}}, with that status and
// headers (for example Retry-After).
Handler chat_error(int status, const std::string& message, httplib::Headers headers = {});

// 200 "text/event-stream": the content as streamed chunks, then "data: [DONE]".
Handler event_stream(const std::string& content);

// The numbered object of a translation request: the JSON text on its own line after "【源文】"
// in the one user message; nothing when the request does not have that shape.
std::optional<nlohmann::json> numbered_object(const httplib::Request& request);

// A translation service that translates each numbered text with `translate` and answers the
// object in a completion; 400 with a JSON error for a request it cannot read.
Handler translation_service(std::function<std::string(const std::string&)> translate);

}  // namespace fakes
