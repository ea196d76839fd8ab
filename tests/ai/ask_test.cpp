/*
 * Runs ai::ask against local fake servers and checks what was sent and which answer or error came
 * back. Providers holds an HTTPS fake for the remote hosts and a plain-HTTP one for the local
 * model server, and its settings steer connections to them. A test registers a handler with route,
 * asks, and may then read requests() to see what reached the server. A route must be set before
 * the ask it serves, and several tests give one address a new handler between asks.
 */
#include "ai/ask.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fakes/answers.h"
#include "fakes/chat.h"
#include "fakes/fake_host.h"
#include "fakes/gate.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* marker = "sk-MARKER-7f3a";
constexpr const char* custom_address = "https://ai.example/v1/chat/completions";
constexpr const char* refused = "AI 返回的内容不完整或不符合要求，请重试";
constexpr const char* no_connection = "无法连接 AI 服务，请检查网络或模型设置";

const std::string keywords_input = R"({"task":"keywords","query":"录制教程"})";

// The endpoint is second in ai::Request but last here, since the "custom" cases pass one and the
// other providers leave it empty.
ai::Request request(std::string provider, std::string key, std::string endpoint = "") {
  return {std::move(provider), std::move(endpoint), std::move(key), "m",
          "keywords",          keywords_input};
}

// The providers' hosts on one HTTPS fake, the local model server on a plain-HTTP one.
struct Providers {
  fakes::FakeHost https;
  fakes::FakeHost local{fakes::FakeHost::Scheme::http};

  ai::Settings settings(net::Duration timeout = 5s) const {
    ai::Settings settings;
    settings.network = https.net_config();
    // The "ollama" provider connects to the fixed port 11434; this entry leads there to the port
    // the fake listens on.
    settings.network.connect_to["127.0.0.1:11434"] = "127.0.0.1:" + std::to_string(local.port());
    settings.connect_timeout = 2s;
    settings.timeout = timeout;
    return settings;
  }
};

std::string ask(const Providers& providers, const ai::Request& r, net::Duration timeout = 5s) {
  auto answer = ai::ask(r, providers.settings(timeout));
  // The prefix keeps an error from passing for an answer with the same words.
  return answer ? *answer : "error: " + answer.error();
}

TEST(AskAi, EachProviderIsReachedAtItsAddressWithItsHeaders) {
  Providers providers;
  providers.https.route("https://open.bigmodel.cn/api/paas/v4/chat/completions",
                        fakes::chat("<think>嗯</think>\n\nscreen recorder"));
  providers.https.route("https://api.siliconflow.cn/v1/chat/completions",
                        fakes::chat("remote desktop"));
  providers.https.route(custom_address, fakes::chat("notepad++ editor", std::nullopt));
  providers.local.route("http://127.0.0.1/v1/chat/completions", fakes::chat("qwen answer"));

  EXPECT_EQ(ask(providers, request("bigmodel", std::string(" ") + marker)), "screen recorder");
  EXPECT_EQ(ask(providers, request("siliconflow", marker)), "remote desktop");
  EXPECT_EQ(ask(providers, request("custom", "", custom_address)), "notepad++ editor");
  EXPECT_EQ(ask(providers, request("ollama", "")), "qwen answer");

  // The asks ran one after another, so seen[0] to seen[2] are bigmodel, siliconflow and custom in
  // that order; the ollama ask went to the other fake.
  const auto seen = providers.https.requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].host, "open.bigmodel.cn");
  // The key was passed with a leading space and must arrive without it.
  EXPECT_EQ(seen[0].header("Authorization"), std::string("Bearer ") + marker);
  EXPECT_EQ(seen[1].host, "api.siliconflow.cn");
  EXPECT_EQ(seen[2].host, "ai.example");
  EXPECT_EQ(seen[2].header("Authorization"), "");
  for (const auto& s : seen) {
    EXPECT_EQ(s.method, "POST");
    EXPECT_EQ(s.header("Content-Type"), "application/json");
    EXPECT_EQ(s.header("User-Agent"), "");
    EXPECT_EQ(s.header("Expect"), "");
  }
  const auto local = providers.local.requests();
  ASSERT_EQ(local.size(), 1u);
  EXPECT_EQ(local[0].target, "/v1/chat/completions");
  EXPECT_EQ(local[0].header("Authorization"), "");
}

TEST(AskAi, StatusesDecideBeforeTheBodyIsRead) {
  Providers providers;
  struct Case {
    fakes::Handler handler;
    std::string expected;
  };
  // A status other than 200 fails whatever the body holds: the 201 case carries a valid
  // completion. With 200, a body that breaks off counts as a failed connection, while event-stream
  // framing, invalid UTF-8 and a finish reason of "length" are refused as bad content.
  const std::vector<Case> cases = {
      {fakes::chat_error(401, "invalid api key"), "请检查 API Key 或模型访问权限"},
      {fakes::chat_error(403, "model not allowed"), "请检查 API Key 或模型访问权限"},
      {fakes::chat_error(429, "rate limited", {{"Retry-After", "20"}}),
       "AI 请求过于频繁或额度已用完，请稍后重试"},
      {fakes::chat_error(500, "internal"), "AI 服务暂不可用（HTTP 500）"},
      {fakes::answer(201, fakes::completion("screen recorder")), "AI 服务暂不可用（HTTP 201）"},
      {fakes::answer(204), "AI 服务暂不可用（HTTP 204）"},
      {fakes::redirect(302, "https://elsewhere.example/v1/chat/completions"),
       "AI 服务暂不可用（HTTP 302）"},
      {fakes::redirect(307, "https://elsewhere.example/v1/chat/completions"),
       "AI 服务暂不可用（HTTP 307）"},
      // A status the interface must not mistake: the body would be a valid answer.
      {fakes::cut_off(200, "{\"choices\":[", 4000), no_connection},
      {fakes::event_stream("screen recorder"), refused},
      {fakes::answer(200, "{\"choices\":[{\"message\":{\"content\":\"\xff\xfe\"}}]}",
                     {{"Content-Type", "application/json"}}),
       refused},
      {fakes::chat("screen recorder", "length"), refused},
  };
  // The target of both redirects sits on the same fake, so following one would yield "followed"
  // and leave a request that the host check at the end catches.
  providers.https.route("https://elsewhere.example/v1/chat/completions", fakes::chat("followed"));
  // A body that never ends is never waited for: the status alone answers.
  const std::pair<int, std::string> unread[] = {{401, "请检查 API Key 或模型访问权限"},
                                                {429, "AI 请求过于频繁或额度已用完，请稍后重试"},
                                                {500, "AI 服务暂不可用（HTTP 500）"}};
  for (const auto& [status, expected] : unread) {
    providers.https.route(custom_address, providers.https.stall_after(status, "{\"error\":", 5000));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ask(providers, request("custom", marker, custom_address), 3s), "error: " + expected);
    // The ask may take 3 s, so ending within 2 s shows that it did not wait for its timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s) << status;
  }
  for (const Case& c : cases) {
    providers.https.route(custom_address, c.handler);
    const std::string got = ask(providers, request("custom", marker, custom_address));
    EXPECT_EQ(got, "error: " + c.expected);
    EXPECT_EQ(got.find(marker), std::string::npos);
  }
  for (const auto& seen : providers.https.requests()) EXPECT_EQ(seen.host, "ai.example");
}

TEST(AskAi, TheBodyCapIsMetAndCrossedByTheLastPiece) {
  Providers providers;
  // A valid answer padded with white space to an exact length.
  const auto padded = [](std::size_t size) {
    std::string body = fakes::completion("screen recorder");
    // resize appends spaces, which JSON allows after the value, so the cases differ in size alone.
    // The size must not be below the completion's own length, or the text would be cut.
    body.resize(size, ' ');
    return body;
  };
  const auto json_type = httplib::Headers{{"Content-Type", "application/json"}};
  // The cap is 131'072 bytes, or 128 * 1024. Meeting it passes; one byte more is refused as bad
  // content, not reported as a lost connection.
  providers.https.route(custom_address, fakes::answer(200, padded(131'072), json_type));
  EXPECT_EQ(ask(providers, request("custom", "", custom_address)), "screen recorder");
  providers.https.route(custom_address, fakes::answer(200, padded(131'073), json_type));
  EXPECT_EQ(ask(providers, request("custom", "", custom_address)),
            std::string("error: ") + refused);
  // In pieces: the cap is met by the last one, or crossed by it.
  providers.https.route(custom_address, providers.https.drip(padded(131'072), 16'384, 5ms));
  EXPECT_EQ(ask(providers, request("custom", "", custom_address)), "screen recorder");
  providers.https.route(custom_address, providers.https.drip(padded(131'073), 16'384, 5ms));
  EXPECT_EQ(ask(providers, request("custom", "", custom_address)),
            std::string("error: ") + refused);
}

TEST(AskAi, AHeldAnswerTimesOutAndAStalledBodyFailsToConnect) {
  Providers providers;
  fakes::Gate gate(0, 30s);
  providers.https.route(custom_address, gate.hold(fakes::chat("late")));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ask(providers, request("custom", "", custom_address), 700ms),
            "error: AI 响应超时，请重试");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  // Opened after the ask has returned, so "late" cannot become its answer.
  gate.open();

  // Here the status and the first bytes arrive before the stall, and the same 700 ms limit ends in
  // the connection error instead of the timeout message.
  providers.https.route(custom_address, providers.https.stall_after(200, "{\"choices\":", 5000));
  EXPECT_EQ(ask(providers, request("custom", "", custom_address), 700ms),
            std::string("error: ") + no_connection);
}

TEST(AskAi, ARefusedRequestSendsNothing) {
  Providers providers;
  providers.https.route(custom_address, fakes::chat("screen recorder"));
  // A space inside the key is refused, unlike a leading one, which is trimmed.
  EXPECT_EQ(ask(providers, request("custom", "a b", custom_address)),
            "error: 请检查所选 AI 服务的 API Key");
  // A bare "?" with nothing after it is enough to refuse the address.
  EXPECT_EQ(ask(providers, request("custom", "", std::string(custom_address) + "?")),
            "error: 请检查 AI 服务地址，自定义接口需使用完整 HTTPS 地址且不含凭据、参数或片段");
  // A valid answer was waiting on the route, so the empty list shows that both refusals came
  // before anything was sent.
  EXPECT_TRUE(providers.https.requests().empty());
}

TEST(AskAi, TheLocalServerIsReachedDirectlyOrNotAtAll) {
  Providers providers;
  providers.local.route("http://127.0.0.1/v1/chat/completions", fakes::chat("local words"));
  fakes::FakeHost proxy(fakes::FakeHost::Scheme::http);
  proxy.route("http://127.0.0.1/v1/chat/completions", fakes::chat("proxied"));
  ai::Settings settings = providers.settings();
  // Proxies from the environment are switched on, so going straight to the local fake must be the
  // doing of the "ollama" provider itself.
  settings.network.proxy_from_environment = true;
  const std::string proxy_address = "http://127.0.0.1:" + std::to_string(proxy.port());
  ::setenv("http_proxy", proxy_address.c_str(), 1);
  ::setenv("HTTP_PROXY", proxy_address.c_str(), 1);
  ::setenv("ALL_PROXY", proxy_address.c_str(), 1);
  ::unsetenv("NO_PROXY");
  ::unsetenv("no_proxy");
  auto answer = ai::ask(request("ollama", ""), settings);
  ::unsetenv("http_proxy");
  ::unsetenv("HTTP_PROXY");
  ::unsetenv("ALL_PROXY");
  // The variables are process-wide and a failing ASSERT leaves the test at once, so they are
  // cleared before this check.
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, "local words");
  EXPECT_TRUE(proxy.requests().empty());

  // Nothing listens where the local server should be.
  settings.network.connect_to["127.0.0.1:11434"] = "127.0.0.1:1";
  auto unreachable = ai::ask(request("ollama", ""), settings);
  ASSERT_FALSE(unreachable.ok());
  EXPECT_EQ(unreachable.error(), no_connection);
}

}  // namespace
