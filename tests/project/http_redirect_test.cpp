/*
 * Sends requests through redirects served by the loopback fakes and checks how many are followed,
 * which targets are accepted and which sentence comes back. The answers are routed first, then
 * fetched through shared_client(); the table tests also count what the fakes received, so a
 * refusal is proved by a request that never came. release::fetch_text reports a refused redirect
 * as a general connection failure, while the client itself names the reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http_fixture.h"
#include "project/text_request.h"

namespace {

using testkit::outcome;

class SharedRedirects : public testkit::HttpTest {
 protected:
  // A chain of `hops` redirects that visits the allowed hosts in turn and ends in a text.
  std::string chain(std::size_t hops) {
    const std::vector<std::string> hosts = {"github.com",
                                            "api.github.com",
                                            "raw.githubusercontent.com",
                                            "objects.githubusercontent.com",
                                            "release-assets.githubusercontent.com",
                                            "catalog.example",
                                            "www.catalog.example"};
    const auto address = [&](std::size_t step) {
      return "https://" + hosts[step % hosts.size()] + "/hop/" + std::to_string(step);
    };
    for (std::size_t step = 0; step < hops; ++step)
      https.route(address(step), fakes::redirect(302, address(step + 1)));
    // The cases share these paths, so a new route has to replace an older one: /hop/1 ends the
    // chain of one hop but must redirect in the chain of five.
    https.route(address(hops), fakes::answer(200, "arrived"));
    return address(0);
  }
};

TEST_F(SharedRedirects, FollowsFiveAndRefusesTheSixth) {
  struct Case {
    std::size_t hops;
    std::string expected;
    std::size_t requested;
  };
  // The count is the first request plus one for each redirect followed, so five hops make 6. With
  // six hops the sixth request still gets its redirect, but the target is not asked for, and the
  // count stays at 6.
  const Case cases[] = {
      {0, "text:arrived", 1},
      {1, "text:arrived", 2},
      {5, "text:arrived", 6},
      {6, "error:连接失败，请检查网络后重试", 6},
  };
  const net::Client client = shared_client();
  for (const Case& c : cases) {
    const std::size_t before = https.requests().size();
    EXPECT_EQ(outcome(release::fetch_text(client, chain(c.hops))), c.expected) << c.hops;
    EXPECT_EQ(https.requests().size() - before, c.requested) << c.hops;
  }
}

TEST_F(SharedRedirects, FollowsOnlyHttpsToTheAllowedHosts) {
  struct Case {
    int status;
    std::string location;
    bool followed;
  };
  const std::string loopback = "https://127.0.0.1:" + std::to_string(https.port());
  const Case cases[] = {
      {302, "https://objects.githubusercontent.com/end", true},
      {301, "https://release-assets.githubusercontent.com/end", true},
      {307, "https://raw.githubusercontent.com/end", true},
      {308, "https://api.github.com/end", true},
      {303, "https://www.catalog.example/end", true},
      {302, "https://catalog.example/end", true},
      {302, "/end", true},
      {302, "https://GitHub.COM/end", true},
      {302, "http://github.com/end", false},
      {302, "https://elsewhere.example/end", false},
      {302, "https://codeload.github.com/end", false},
      {302, "https://www.github.com/end", false},
      {302, loopback + "/end", false},
      {302, "ftp://github.com/end", false},
  };
  const net::Client client = shared_client();
  for (const Case& c : cases) {
    https.route("https://github.com/start", fakes::redirect(c.status, c.location));
    // Refused targets are routed too, so following one would give "arrived" and a counted request,
    // not a failure that looks like a refusal.
    for (const char* host :
         {"https://github.com", "https://objects.githubusercontent.com",
          "https://release-assets.githubusercontent.com", "https://raw.githubusercontent.com",
          "https://api.github.com", "https://www.catalog.example", "https://catalog.example",
          "https://elsewhere.example", "https://codeload.github.com", "https://www.github.com",
          "https://127.0.0.1"})
      https.route(std::string(host) + "/end", fakes::answer(200, "arrived"));
    plain.route("http://github.com/end", fakes::answer(200, "arrived"));

    const std::size_t before = requests_for("/end");
    EXPECT_EQ(outcome(release::fetch_text(client, "https://github.com/start")),
              c.followed ? "text:arrived" : "error:连接失败，请检查网络后重试")
        << c.location;
    EXPECT_EQ(requests_for("/end") - before, c.followed ? 1u : 0u) << c.location;
  }
}

TEST_F(SharedRedirects, RefusesWithItsOwnSentenceOnTheClient) {
  https.route("https://github.com/start", fakes::redirect(302, "https://elsewhere.example/end"));
  net::Request request;
  request.url = "https://github.com/start";
  Result<net::Response> answer = shared_client().send(std::move(request));
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "下载重定向不受信任");
}

}  // namespace
