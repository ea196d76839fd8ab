#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ai/request.h"
#include "json/strict.h"
#include "runtime/result.h"

namespace ai {

// The text the interface shows or uses, read from the body of a provider's chat-completions
// answer for that request; "AI 返回的内容不完整或不符合要求，请重试" for an answer that does
// not have the task's shape ("请检查 AI 请求内容或缩短原文" when the request's own candidates
// cannot be read). Nothing is repaired. Pure.
Result<std::string> decode(const Request& request, std::string_view body);

// The message text of the first choice of a chat-completions answer read strictly, trimmed
// and taken after the first "</think>"; nothing when the body is not JSON, has no such text,
// or its finish reason is refused. `finish_required`: only "stop" passes; otherwise a missing
// or null finish reason passes too.
std::optional<std::string> message_text(std::string_view body, bool finish_required);

}  // namespace ai
