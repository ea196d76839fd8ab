#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ai/excerpts.h"
#include "net/client.h"
#include "net/net_config.h"
#include "runtime/result.h"
#include "store/translation_keys.h"

// Requests to the translation service: a chat-completions endpoint without a key.
namespace translation {

// The translation client's settings; tests shorten the time-outs.
struct ServiceSettings {
  net::NetConfig network;
  net::Duration connect_timeout{10'000};
  net::Duration timeout{100'000};  // each request, the reply's body included
};

// The long-lived client: HTTPS only, no redirects, no user agent, the proxy the environment
// names; the HTTP library's error when it cannot be built.
Result<net::Client> client(const ServiceSettings& settings);

// The reply's text of the one incomplete-reply sentence, which the fallback looks for.
inline constexpr std::string_view incomplete = "翻译服务返回的内容不完整，请重试";

// Translates one batch with one POST to `endpoint`: the n texts in the order of the batch, or
// the sentence of the failure. Safe from any thread.
Result<std::vector<std::string>> request(const net::Client& client, std::string_view endpoint,
                                         const std::vector<Excerpt>& batch);

// The n trimmed texts of a reply, members "1" to n of the JSON object in its content; the
// incomplete-reply sentence otherwise. Pure.
Result<std::vector<std::string>> decode(std::string_view reply, std::size_t n);

// The translations of every excerpt of the list: cached ones as they are, the rest from one
// request, or, after an incomplete reply to two or more, from up to four consecutive chunks
// asked in turn. A failure answers its sentence and keeps nothing.
Result<Map> translate(const net::Client& client, std::string_view endpoint,
                      const std::vector<Excerpt>& excerpts, const Map& cached);

}  // namespace translation
