/*
 * Exercises net::Client against the test fixture's own servers, which answer for the host names
 * used in the URLs. A test registers a handler with route(), builds a client from options() and
 * the fixture's config(), sends a request and drains the answer with read_all. Many then look at
 * requests(), the server's record, to see what really went out. Work that could block forever runs
 * inside within(), which ends the whole test binary when its limit passes.
 */
#include "net/client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <iostream>
#include <latch>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "fakes/answers.h"
#include "fakes/test_certificates.h"
#include "loopback_fixture.h"
#include "support/user_agent.h"

namespace {

using namespace std::chrono_literals;

// Runs `work` on its own thread; a run longer than the limit means a hang and ends the test
// binary at once rather than waiting for it.
template <class Work>
auto within(std::chrono::seconds limit, Work work) {
  // The async policy is needed: a deferred task would not start, and wait_for would at once report
  // it as not ready.
  auto running = std::async(std::launch::async, std::move(work));
  if (running.wait_for(limit) != std::future_status::ready) {
    std::cerr << "hung for more than " << limit.count() << " s\n";
    // Returning or throwing would not help, because the destructor of a future from std::async
    // waits for its task and would hang too.
    std::abort();
  }
  // Also rethrows whatever the work threw.
  return running.get();
}

// Reads a whole body, or gives the error that ended it.
Result<std::string> read_all(net::Response& answer) {
  std::string body;
  // An error part way drops the pieces gathered so far, so a caller gets either the whole body or
  // the error alone.
  for (;;) {
    Result<std::string> piece = answer.read();
    if (!piece) return std::move(piece).take_error();
    // An empty piece marks the end of the body.
    if (piece->empty()) return body;
    body += *piece;
  }
}

class Transport : public testkit::LoopbackTest {
 protected:
  // GoogleTest's ASSERT macros need a function that returns void, so a failed build is thrown
  // instead and fails the running test.
  net::Client client(net::ClientOptions options) const {
    Result<net::Client> built = net::Client::build(std::move(options), config());
    if (!built) throw std::runtime_error(built.error());
    return std::move(*built);
  }

  // Without an argument there is no read time-out, which the stop test relies on. The redirect
  // policy stays unset, so tests that follow redirects add their own.
  static net::ClientOptions options(std::optional<net::Duration> read_timeout = std::nullopt) {
    net::ClientOptions values;
    values.user_agent = std::string(testkit::user_agent);
    values.read_timeout = read_timeout;
    return values;
  }

  // Leaves method, body, time-out and stop token at their defaults; tests that need them set them
  // on the result.
  static net::Request get(std::string url, net::Headers headers = {}) {
    net::Request request;
    request.url = std::move(url);
    request.headers = std::move(headers);
    return request;
  }

  // A handler that counts down `arrived` once the request is in, then does what `then` does.
  static fakes::Handler noting(std::latch& arrived, fakes::Handler then) {
    // Holds the latch by reference, so the latch must outlive the handler's run, but keeps its own
    // copy of `then`.
    return [&arrived, then](const httplib::Request& request, httplib::Response& response) {
      arrived.count_down();
      then(request, response);
    };
  }
};

TEST_F(Transport, ReadTimeOutCountsFromTheLastPiece) {
  struct Case {
    std::string name;
    fakes::Handler handler;
    std::string expected;  // "body:" and the body, or the error
  };
  // The stalled case has already delivered "first", yet expects the error alone and not a
  // shortened body.
  const Case cases[] = {
      {"silent before the status line", https.silent(), std::string(net::read_timed_out)},
      {"stalled after a first piece", https.stall_after(200, "first", 10),
       std::string(net::read_timed_out)},
      {"pieces within the time-out", https.drip("0123456789", 1, 30ms), "body:0123456789"},
  };
  const net::Client limited = client(options(400ms));
  for (const Case& c : cases) {
    // Uses the same URL on each pass, relying on a later route taking the place of the earlier
    // one.
    https.route("https://objects.githubusercontent.com/asset", c.handler);
    // The "body:" prefix keeps a body apart from an error text, as both end up in this one string.
    std::string seen = within(10s, [&] {
      Result<net::Response> answer =
          limited.send(get("https://objects.githubusercontent.com/asset"));
      if (!answer) return answer.error();
      Result<std::string> body = read_all(*answer);
      return body ? "body:" + *body : body.error();
    });
    EXPECT_EQ(seen, c.expected) << c.name;
  }
}

TEST_F(Transport, RequestTimeOutCoversTheWholeBody) {
  // One character every 100 ms makes about 5 s for the whole body. Each gap stays well below the
  // client's read time-out of 1000 ms, so only the request's own 500 ms can end it.
  https.route("https://api.github.com/slow", https.drip(std::string(50, 'x'), 1, 100ms));
  net::Request request = get("https://api.github.com/slow");
  request.timeout = 500ms;
  const net::Client unlimited = client(options(1000ms));
  const std::string seen = within(10s, [&] {
    Result<net::Response> answer = unlimited.send(std::move(request));
    if (!answer) return answer.error();
    Result<std::string> body = read_all(*answer);
    return body ? *body : body.error();
  });
  EXPECT_EQ(seen, net::timed_out);
}

TEST_F(Transport, StopEndsABusyRequestWhereverItWaits) {
  struct Case {
    std::string name;
    fakes::Handler handler;
  };
  const Case cases[] = {
      {"waiting for the status line", https.silent()},
      {"waiting for the body", https.stall_after(206, "part", 100)},
  };
  // Has no read time-out, so nothing but the stop can end these requests.
  const net::Client unlimited = client(options());
  for (const Case& c : cases) {
    // A latch can be used only once, so each case gets a new one.
    std::latch arrived(1);
    https.route("https://release-assets.githubusercontent.com/file", noting(arrived, c.handler));
    std::stop_source stop;
    net::Request request = get("https://release-assets.githubusercontent.com/file");
    request.stop = stop.get_token();
    // Sends from a second thread, since this one has to be free to request the stop.
    auto reader = std::async(std::launch::async, [&] {
      Result<net::Response> answer = unlimited.send(std::move(request));
      if (!answer) return answer.error();
      Result<std::string> body = read_all(*answer);
      return body ? *body : body.error();
    });
    // Makes sure the request has reached the server; an earlier stop would only test a request
    // that had not been sent yet.
    arrived.wait();
    stop.request_stop();
    // The latch opens before the handler answers, so in the second case the stop may arrive before
    // or after the first piece. Either way the result must be the stop error.
    EXPECT_EQ(within(10s, [&] { return reader.get(); }), net::stopped) << c.name;
  }
}

TEST_F(Transport, DroppingAnAnswerOrTheClientMidBodyDoesNotHang) {
  https.route("https://objects.githubusercontent.com/stalled",
              https.stall_after(200, "head", 1000));
  https.route("https://objects.githubusercontent.com/dripping", https.drip("abcdef", 2, 20ms));
  // An optional, so that the client can be destroyed while an answer is still being read.
  std::optional<net::Client> owner = client(options());

  // The answer is destroyed inside the lambda, which puts a hanging destructor under the limit as
  // well. A failed ASSERT leaves only the lambda, not the test.
  within(10s, [&] {
    Result<net::Response> answer =
        owner->send(get("https://objects.githubusercontent.com/stalled"));
    ASSERT_TRUE(answer) << answer.error();
    Result<std::string> first = answer->read();
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(*first, "head");
  });  // the answer is dropped while its body is stalled

  Result<net::Response> answer = owner->send(get("https://objects.githubusercontent.com/dripping"));
  ASSERT_TRUE(answer) << answer.error();
  owner.reset();  // the answer keeps what it needs
  Result<std::string> body = within(10s, [&] { return read_all(*answer); });
  ASSERT_TRUE(body) << body.error();
  EXPECT_EQ(*body, "abcdef");
}

TEST_F(Transport, ServesManyThreadsAtOnce) {
  std::string whole;
  // The running numbers come to 108,890 bytes, in which a lost, repeated or swapped piece shows up
  // in the comparison.
  for (int i = 0; i < 20000; ++i) whole += std::to_string(i) + ",";
  https.route("https://github.com/o/r/releases/download/v1/app.zip", fakes::file(whole));
  const net::Client shared = client(options(5000ms));
  std::vector<std::future<int>> workers;
  for (int t = 0; t < 8; ++t)
    workers.push_back(std::async(std::launch::async, [&] {
      // Each thread counts in its own variable and returns the sum, so no counter is shared. A
      // failed request just goes uncounted.
      int good = 0;
      for (int i = 0; i < 4; ++i) {
        Result<net::Response> answer =
            shared.send(get("https://github.com/o/r/releases/download/v1/app.zip"));
        if (!answer) continue;
        Result<std::string> body = read_all(*answer);
        good += body && *body == whole ? 1 : 0;
      }
      return good;
    }));
  int good = 0;
  for (auto& worker : workers) good += within(60s, [&] { return worker.get(); });
  // 8 threads with 4 downloads each; one wrong or missing body lowers the sum.
  EXPECT_EQ(good, 32);
}

TEST_F(Transport, SendsRangeAndReadsThePartialAnswer) {
  https.route("https://release-assets.githubusercontent.com/app.dmg", fakes::file("0123456789"));
  // The client is a temporary that is gone after this statement, so reading the body below also
  // depends on the answer outliving it. Bytes 4 to 9 of ten are the six bytes "456789".
  Result<net::Response> answer =
      client(options()).send(get("https://release-assets.githubusercontent.com/app.dmg",
                                 {{"Range", "bytes=4-"}, {"Accept-Encoding", "identity"}}));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->status(), 206);
  // Written in lower case on purpose: header names are matched without regard to case.
  EXPECT_EQ(answer->header("content-range"), "bytes 4-9/10");
  EXPECT_EQ(answer->header("Content-Length"), "6");
  // An absent header gives nullopt, which is distinct from an empty value.
  EXPECT_EQ(answer->header("X-Absent"), std::nullopt);
  Result<std::string> body = read_all(*answer);
  ASSERT_TRUE(body) << body.error();
  EXPECT_EQ(*body, "456789");
  const auto seen = https.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].header("Range"), "bytes=4-");
  EXPECT_EQ(seen[0].header("Accept-Encoding"), "identity");
}

TEST_F(Transport, HandsBodiesOverAsSentWithoutCookiesOrDecompression) {
  // The length is passed because the bytes include zeros; without it the string would end after
  // three bytes.
  const std::string gzip_bytes("\x1F\x8B\x08\x00\x00\x00\x00\x00", 8);
  https.route("https://api.github.com/packed", fakes::answer(200, gzip_bytes,
                                                             {{"Content-Encoding", "gzip"},
                                                              {"Content-Type", "application/gzip"},
                                                              {"Set-Cookie", "a=1"}}));
  const net::Client plain_client = client(options());
  // Takes two rounds, because a cookie set by the first answer could only come back with the
  // second request.
  for (int round = 0; round < 2; ++round) {
    Result<net::Response> answer = plain_client.send(get("https://api.github.com/packed"));
    ASSERT_TRUE(answer) << answer.error();
    Result<std::string> body = read_all(*answer);
    ASSERT_TRUE(body) << body.error();
    EXPECT_EQ(*body, gzip_bytes);
  }
  for (const fakes::Seen& seen : https.requests()) {
    EXPECT_EQ(seen.header("User-Agent"), "Tavelo/0.6.0");
    EXPECT_EQ(seen.header("Accept-Encoding"), "");
    EXPECT_EQ(seen.header("Cookie"), "");
    // Looks in the header map itself: Accept must not have been sent at all, not even with an
    // empty value.
    EXPECT_FALSE(seen.headers.contains("Accept"));
  }
}

TEST_F(Transport, RedirectHopsKeepRangeAndLeaveCredentialsBehind) {
  net::ClientOptions following = options();
  // The default Status lets each hop pass, so the test sees what the client itself does to the
  // headers.
  following.redirect = [](int, const net::Url&, const std::vector<std::string>&) {
    return Status();
  };
  const net::Client redirecting = client(std::move(following));
  // Two hops: the first stays on github.com, the second leaves for another host.
  https.route("https://github.com/o/r/releases/download/v1/a.zip",
              fakes::redirect(302, "https://github.com/same-host"));
  https.route("https://github.com/same-host",
              fakes::redirect(302, "https://objects.githubusercontent.com/a.zip"));
  https.route("https://objects.githubusercontent.com/a.zip", fakes::file("abcdef"));

  Result<net::Response> answer =
      redirecting.send(get("https://github.com/o/r/releases/download/v1/a.zip",
                           {{"Range", "bytes=2-"}, {"Authorization", "Bearer secret"}}));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->status(), 206);
  EXPECT_EQ(answer->url(), "https://objects.githubusercontent.com/a.zip");
  const auto seen = https.requests();
  ASSERT_EQ(seen.size(), 3u);
  // Credentials survive the hop within the same host and are gone once the host changes. Range
  // must survive both, or the last server would send the whole file with 200 and not 206.
  EXPECT_EQ(seen[1].header("Authorization"), "Bearer secret");
  EXPECT_EQ(seen[2].header("Authorization"), "");
  for (const fakes::Seen& hop : seen) EXPECT_EQ(hop.header("Range"), "bytes=2-");
}

TEST_F(Transport, PostsBodiesAndTurnsA303IntoAGet) {
  net::ClientOptions following = options();
  following.redirect = [](int, const net::Url&, const std::vector<std::string>&) {
    return Status();
  };
  // The Location is relative and has to be resolved against the host that sent it.
  https.route("https://modelscope.cn/repo.git/info/lfs/objects/batch",
              fakes::redirect(303, "/answer"));
  https.route("https://modelscope.cn/answer", fakes::answer(200, "{}"));
  net::Request request = get("https://modelscope.cn/repo.git/info/lfs/objects/batch",
                             {{"Content-Type", "application/vnd.git-lfs+json"}});
  request.method = net::Method::post;
  request.body = R"({"operation":"download"})";
  Result<net::Response> answer = client(std::move(following)).send(std::move(request));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->status(), 200);
  const auto seen = https.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, R"({"operation":"download"})");
  EXPECT_EQ(seen[0].header("Content-Type"), "application/vnd.git-lfs+json");
  // The body goes out without an Expect header, so the client does not ask the server for leave
  // first.
  EXPECT_EQ(seen[0].header("Expect"), "");
  // After a 303 the request is repeated as a GET, and the body must not be sent a second time.
  EXPECT_EQ(seen[1].method, "GET");
  EXPECT_EQ(seen[1].body, "");
}

TEST_F(Transport, WithoutAPolicyARedirectIsHandedOverAsItCame) {
  https.route("https://api.github.com/moved",
              fakes::redirect(301, "https://api.github.com/elsewhere"));
  // options() sets no redirect policy, so the 301 is an ordinary answer and its target is left for
  // the caller to read from Location.
  Result<net::Response> answer = client(options()).send(get("https://api.github.com/moved"));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(answer->status(), 301);
  EXPECT_EQ(answer->header("Location"), "https://api.github.com/elsewhere");
  // A second request would mean that the client had followed the redirect by itself.
  EXPECT_EQ(https.requests().size(), 1u);
}

TEST_F(Transport, SchemesAndTrustFollowTheSettings) {
  plain.route("http://github.com/plain", fakes::answer(200, "plain"));
  https.route("https://github.com/secure", fakes::answer(200, "secure"));
  net::ClientOptions allows_http = options();
  allows_http.https_only = false;
  net::NetConfig untrusted = config();
  // Takes away the authority behind the test server's certificate. Building must still succeed;
  // the refusal comes only when a request meets the certificate.
  untrusted.extra_ca_file.clear();
  Result<net::Client> without_authority = net::Client::build(options(), untrusted);
  ASSERT_TRUE(without_authority);

  struct Case {
    std::string name;
    // A reference, so the clients have to be declared before the table and live as long as it
    // does.
    const net::Client& client;
    std::string url;
    bool answered;
  };
  const net::Client https_only = client(options());
  const net::Client mixed = client(std::move(allows_http));
  const Case cases[] = {
      {"https only, plain address", https_only, "http://github.com/plain", false},
      {"https allowed", https_only, "https://github.com/secure", true},
      {"plain allowed", mixed, "http://github.com/plain", true},
      {"never another scheme", mixed, "ftp://github.com/plain", false},
      {"certificate of an unknown authority", *without_authority, "https://github.com/secure",
       false},
  };
  for (const Case& c : cases) {
    Result<net::Response> answer = c.client.send(get(c.url));
    EXPECT_EQ(answer.ok(), c.answered) << c.name;
  }
  // The one request is the mixed client's. The https-only client was therefore refused before
  // anything reached the plain server.
  EXPECT_EQ(plain.requests().size(), 1u);
}

TEST_F(Transport, RefusesHeadersThatWouldSplitTheRequest) {
  https.route("https://api.github.com/x", fakes::answer(200, "ok"));
  const net::Client checked = client(options());
  struct Case {
    net::Header header;
    bool sent;
  };
  // Line breaks and NUL are refused in values, and a colon or an empty text in names. The NUL case
  // needs its explicit length of 12 (6 + 1 + 5); otherwise the value would end at "Bearer" and be
  // a valid one.
  const Case cases[] = {
      {{"Authorization", "Bearer token"}, true},
      {{"Authorization", "Bearer token\r\nX-Injected: 1"}, false},
      {{"Authorization", "Bearer\ntoken"}, false},
      {{"Authorization", std::string("Bearer\0token", 12)}, false},
      {{"X-Bad:Name", "v"}, false},
      {{"", "v"}, false},
  };
  for (const Case& c : cases) {
    // A bad header fails the whole request; it is neither dropped nor cleaned up.
    Result<net::Response> answer = checked.send(get("https://api.github.com/x", {c.header}));
    EXPECT_EQ(answer.ok(), c.sent) << c.header.value;
    if (!c.sent) {
      EXPECT_EQ(answer.error(), net::header_refused);
    }
  }
  // Only the valid case got through, so refusal happens before sending.
  EXPECT_EQ(https.requests().size(), 1u);
}

TEST_F(Transport, BuildRefusesAMissingAuthorityFile) {
  net::NetConfig broken = config();
  // Names a file that does not exist. This must fail in build itself, unlike an unknown authority,
  // which shows only at the first request.
  broken.extra_ca_file = fakes::test_certificates().authority.string() + ".missing";
  EXPECT_FALSE(net::Client::build(options(), broken));
}

}  // namespace
