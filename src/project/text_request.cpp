/*
 * Collects a response body into one bounded UTF-8 string. `fetch_text` sends the request and hands
 * the body to `read_text` only for status 200.
 */
#include "project/text_request.h"

#include "text/unicode.h"

namespace release {
namespace {

constexpr const char* no_connection = "连接失败，请检查网络后重试";

}  // namespace

Result<std::string> read_text(net::Response& answer) {
  std::string text;
  for (;;) {
    Result<std::string> piece = answer.read();
    if (!piece) return fail(no_connection);
    if (piece->empty()) break;
    // `text` never exceeds the limit, so the subtraction cannot wrap: with 10,485,000 bytes held,
    // a piece of 760 fits and one of 761 fails.
    if (piece->size() > text_limit - text.size()) return fail("响应过大");
    if (text.empty())
      text = std::move(*piece);
    else
      text += *piece;
  }
  // Checked on the whole text, because a character may be split between two pieces.
  if (!text::valid_utf8(text)) return fail("响应编码无效");
  return text;
}

Result<std::string> fetch_text(const net::Client& client, std::string_view address) {
  net::Request request;
  request.url = std::string(address);
  request.timeout = fetch_timeout;
  Result<net::Response> answer = client.send(std::move(request));
  if (!answer) return fail(no_connection);
  switch (const int status = answer->status()) {
    case 200:
      return read_text(*answer);
    case 404:
      return fail("未找到公开的正式版本");
    case 403:
    case 429:
      return fail("接口访问受限，请稍后重试");
    default:
      return fail("服务暂不可用（HTTP " + std::to_string(status) + "）");
  }
}

}  // namespace release
