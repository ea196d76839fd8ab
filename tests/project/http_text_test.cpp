/*
 * Checks what release::fetch_text makes of an answer: the unchanged text of a 200, or a fixed kind
 * of sentence for a failure, whatever the server wrote in the body. The tests route answers on the
 * loopback fakes, fetch them through shared_client() and mostly compare the result as one string
 * from outcome(). They go from status codes through size and encoding to broken transfers and
 * addresses that are refused before sending.
 */
#include <gtest/gtest.h>

#include <string>

#include "http_fixture.h"
#include "project/text_request.h"

namespace {

using testkit::outcome;

class FetchText : public testkit::HttpTest {};

const std::string no_connection = "error:连接失败，请检查网络后重试";

TEST_F(FetchText, MapsEachStatusToItsSentence) {
  struct Case {
    int status;
    std::string body;
    httplib::Headers headers;
    std::string expected;
  };
  // Of these statuses only 200 yields text; 204 is an error too. An empty body is still a text,
  // and a byte order mark or outer white space is kept. The 302 carries no Location, so it is
  // reported by its number.
  const Case cases[] = {
      {200, "hello", {}, "text:hello"},
      {200, "", {}, "text:"},
      {200, "\xEF\xBB\xBF  spaced  \n", {}, "text:\xEF\xBB\xBF  spaced  \n"},
      {204, "", {}, "error:服务暂不可用（HTTP 204）"},
      {404, "Not Found", {}, "error:未找到公开的正式版本"},
      {403, "{}", fakes::rate_limit(60, 0, 1767225600), "error:接口访问受限，请稍后重试"},
      {429, "", {{"Retry-After", "60"}}, "error:接口访问受限，请稍后重试"},
      {500, "oops", {}, "error:服务暂不可用（HTTP 500）"},
      {302, "", {}, "error:服务暂不可用（HTTP 302）"},
      {410, "", {}, "error:服务暂不可用（HTTP 410）"},
  };
  const net::Client client = shared_client();
  for (const Case& c : cases) {
    https.route("https://raw.githubusercontent.com/owner/repo/main/file.json",
                fakes::answer(c.status, c.body, c.headers));
    EXPECT_EQ(outcome(release::fetch_text(
                  client, "https://raw.githubusercontent.com/owner/repo/main/file.json")),
              c.expected)
        << c.status;
  }
}

TEST_F(FetchText, ReadsUpToTheCapAndNotOneByteMore) {
  struct Case {
    std::size_t size;
    bool accepted;
  };
  // The cap is inclusive. One byte above it fails the whole call; the text is not cut to fit.
  const Case cases[] = {{release::text_limit, true}, {release::text_limit + 1, false}};
  const net::Client client = shared_client();
  for (const Case& c : cases) {
    https.route("https://api.github.com/big", fakes::answer(200, std::string(c.size, 'a')));
    Result<std::string> text = release::fetch_text(client, "https://api.github.com/big");
    if (c.accepted) {
      ASSERT_TRUE(text) << text.error();
      EXPECT_EQ(text->size(), c.size);
    } else {
      EXPECT_EQ(outcome(text), "error:响应过大");
    }
  }
}

TEST_F(FetchText, RefusesTextThatIsNotUtf8) {
  struct Case {
    std::string body;
    bool valid;
  };
  // FF never occurs in UTF-8, E4 B8 lacks its third byte, ED A0 80 would be the surrogate U+D800,
  // and C0 AF is a two-byte form of "/". The last row puts the bad byte behind 100000 good ones,
  // so checking only the start would miss it.
  const Case cases[] = {
      {"plain", true},
      {"中文与 emoji 😀", true},
      {"abc\xFF", false},
      {"truncated \xE4\xB8", false},
      {"surrogate \xED\xA0\x80", false},
      {"overlong \xC0\xAF", false},
      {std::string(100000, 'a') + "\x80" + std::string(100000, 'b'), false},
  };
  const net::Client client = shared_client();
  for (const Case& c : cases) {
    https.route("https://raw.githubusercontent.com/t.md", fakes::answer(200, c.body));
    EXPECT_EQ(outcome(release::fetch_text(client, "https://raw.githubusercontent.com/t.md")),
              c.valid ? "text:" + c.body : "error:响应编码无效")
        << c.body.substr(0, 40);
  }
}

TEST_F(FetchText, ReportsNoConnectionWhenTheAnswerBreaksOff) {
  // The silent and the stalled answer end only when the read time-out fires; the usual 30 s would
  // hold up the test for each.
  const net::Client client = shared_client(net::Duration{300});
  struct Case {
    std::string name;
    fakes::Handler handler;
  };
  const Case cases[] = {
      {"silent before the status line", https.silent()},
      {"stalled in the body", https.stall_after(200, "partial", 100)},
      {"connection dropped in the body", fakes::cut_off(200, "partial", 100)},
  };
  for (const Case& c : cases) {
    https.route("https://api.github.com/slow", c.handler);
    EXPECT_EQ(outcome(release::fetch_text(client, "https://api.github.com/slow")), no_connection)
        << c.name;
  }
}

TEST_F(FetchText, RefusesAddressesThatAreNotHttpsWithoutSendingThem) {
  // This route would answer if the plain address were sent, so the empty request list below shows
  // that the refusal comes first.
  plain.route("http://raw.githubusercontent.com/file", fakes::answer(200, "plain"));
  const net::Client client = shared_client();
  for (const char* address :
       {"http://raw.githubusercontent.com/file", "raw.githubusercontent.com/file",
        "file:///etc/hostname", "not an address"})
    EXPECT_EQ(outcome(release::fetch_text(client, address)), no_connection) << address;
  EXPECT_TRUE(plain.requests().empty());
}

}  // namespace
