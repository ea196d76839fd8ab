#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "net/client.h"
#include "runtime/result.h"

namespace release {

// The most bytes a text answer may hold (10 MiB).
inline constexpr std::size_t text_limit = 10'485'760;
// The whole exchange of `fetch_text`.
inline constexpr std::chrono::seconds fetch_timeout{25};

// Reads the body of an answer whose status the caller has judged, piece by piece, as UTF-8
// text: "连接失败，请检查网络后重试" when reading fails, "响应过大" as soon as the next piece
// would pass `text_limit` (the rest is not read), "响应编码无效" for text that is not UTF-8.
Result<std::string> read_text(net::Response& answer);

// GETs one text resource within `fetch_timeout` and maps its status: 200 gives `read_text`,
// 404 "未找到公开的正式版本", 403 and 429 "接口访问受限，请稍后重试", any other
// "服务暂不可用（HTTP {}）"; no answer "连接失败，请检查网络后重试". Safe from any thread.
Result<std::string> fetch_text(const net::Client& client, std::string_view address);

}  // namespace release
