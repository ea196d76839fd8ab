/*
 * Runs one AI exchange, from the raw request to checked text. ask has prepare do the checks and
 * build the client, sends the POST, turns any status but 200 into a sentence, and passes a 200
 * body through read_body to decode. The first step that fails ends the call; nothing is sent
 * twice.
 */
#include "ai/ask.h"

#include <utility>

#include "ai/answer.h"

namespace ai {
namespace {

constexpr const char* timed_out = "AI 响应超时，请重试";
constexpr const char* no_connection = "无法连接 AI 服务，请检查网络或模型设置";
constexpr const char* refused = "AI 返回的内容不完整或不符合要求，请重试";

Result<std::string> read_body(net::Response& answer) {
  std::string body;
  for (;;) {
    Result<std::string> piece = answer.read();
    if (!piece) return fail(no_connection);
    if (piece->empty()) return body;
    // body never grows past body_limit, so the subtraction cannot wrap. With 131,000 bytes held, a
    // piece of 72 still fits and one of 73 is refused before it is appended.
    if (piece->size() > body_limit - body.size()) return fail(refused);
    body += *piece;
  }
}

}  // namespace

Result<std::string> ask(const Request& request, const Settings& settings) {
  Result<Prepared> prepared = prepare(request, settings);
  if (!prepared) return std::move(prepared).take_error();
  // Failure texts of the client may hold the address or libcurl's own words; only the
  // sentences leave here.
  Result<net::Response> answer = prepared->client.send(std::move(prepared->request));
  if (!answer) return fail(net::is_time_out(answer.error()) ? timed_out : no_connection);
  switch (const int status = answer->status()) {
    case 200:
      break;
    case 401:
    case 403:
      return fail("请检查 API Key 或模型访问权限");
    case 429:
      return fail("AI 请求过于频繁或额度已用完，请稍后重试");
    default:
      return fail("AI 服务暂不可用（HTTP " + std::to_string(status) + "）");
  }
  Result<std::string> body = read_body(*answer);
  if (!body) return std::move(body).take_error();
  return decode(request, *body);
}

}  // namespace ai
