/*
 * Follows a search from typed keywords to a list of repositories. The first tests build the
 * address alone, covering trimming, refusal, encoding and the length limit; the fixture tests send
 * the query to a canned search answer and compare the written list or the error sentence. Queries
 * are checked before sending, so a refused one must leave the request record empty.
 */
#include "project/repository_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "http_fixture.h"

namespace {

const std::string refused = "请用 1 到 256 个字符描述搜索关键词";
const std::string search = "https://api.github.com/search/repositories";

// Repeats a whole string because a character such as 字 takes several bytes, which the std::string
// fill constructor cannot repeat.
std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::string url_outcome(const Result<std::string>& url) {
  return url ? *url : "error:" + url.error();
}

// Trimming comes before the check, so a tab or newline is fine at the ends but refused inside.
// Encoding follows the form style: a space becomes "+" and a real plus becomes "%2B", so "a b+c"
// gives "a+b%2Bc" and the two stay distinct. Inner double spaces are kept as "++".
TEST(SearchUrl, TrimsChecksAndEncodesTheQuery) {
  struct Case {
    std::string query;
    std::string expected;  // the address, or "error:" and the sentence
  };
  // U+0085 and U+009F are control characters and refused, while U+00A0, just past that range, is
  // accepted inside a query. The NUL row passes a length because a plain literal would end at the
  // NUL. The "\x7F" literal is split since the following b is a hex digit and would join the
  // escape. The byte 0xFF cannot occur in UTF-8 and gets its own sentence.
  const std::vector<Case> cases = {
      {"editor", search + "?q=editor&per_page=8"},
      {"  \t editor \n", search + "?q=editor&per_page=8"},
      // Ideographic space and no-break space are white space at the ends.
      {"\u3000editor\u00A0", search + "?q=editor&per_page=8"},
      {"  C++ & C# 编辑器  工具 ",
       search + "?q=C%2B%2B+%26+C%23+%E7%BC%96%E8%BE%91%E5%99%A8++%E5%B7%A5%E5%85%B7&per_page=8"},
      {"a b+c", search + "?q=a+b%2Bc&per_page=8"},
      {"stars:>100 language:rust", search + "?q=stars%3A%3E100+language%3Arust&per_page=8"},
      {"keep*-._this~!", search + "?q=keep*-._this%7E%21&per_page=8"},
      {"a\u00A0b", search + "?q=a%C2%A0b&per_page=8"},
      {"", "error:" + refused},
      {"   \n\t ", "error:" + refused},
      {"a\tb", "error:" + refused},
      {"a\nb", "error:" + refused},
      {std::string("a\0b", 3), "error:" + refused},
      {"a\x7F"
       "b",
       "error:" + refused},
      {"a\u0085b", "error:" + refused},
      {"a\u009Fb", "error:" + refused},
      {"a\u00A0b\u200Bc", search + "?q=a%C2%A0b%E2%80%8Bc&per_page=8"},
      {"\xFF", "error:无法生成 GitHub 搜索地址"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(url_outcome(repository_search::search_url(Endpoints{}, c.query)), c.expected)
        << c.query;
  }
}

// The limit applies to code points after trimming. 256 copies of 字 are 768 bytes and pass; 256
// emoji would be 512 UTF-16 units and pass too. The padded row is 260 characters long but trims to
// 256.
TEST(SearchUrl, CountsCharactersNotBytes) {
  struct Case {
    std::string query;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {repeat("字", 256), true},
      {repeat("字", 257), false},
      {std::string(256, 'a'), true},
      {std::string(257, 'a'), false},
      {"  " + std::string(256, 'a') + "  ", true},
      {repeat("😀", 256), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(repository_search::search_url(Endpoints{}, c.query).ok(), c.accepted)
        << c.query.size() << " bytes";
  }
}

class FindRepositories : public testkit::HttpTest {
 protected:
  // Goes through the fixture's endpoints and client, so requests land on the routes a test has
  // set.
  Result<json::Ordered> find(const std::string& query) {
    return repository_search::find_repositories(client, endpoints(), query);
  }
  net::Client client = shared_client();
};

// The unnamed namespace keeps this helper and json_type local to this test file, so equal names
// elsewhere in the program do not clash.
std::string outcome(const Result<json::Ordered>& result) {
  return result ? "json:" + json::write(*result) : "error:" + result.error();
}

const httplib::Headers json_type = {{"Content-Type", "application/json; charset=utf-8"}};

// Takes the first set by value, so the shared json_type constant is not altered by the insert.
httplib::Headers with(httplib::Headers headers, const httplib::Headers& more) {
  headers.insert(more.begin(), more.end());
  return headers;
}

TEST_F(FindRepositories, SendsTheEncodedQueryAsIs) {
  // The route is given without a query string, yet it has to serve the request that carries one.
  https.route(search, fakes::answer(200, R"({"total_count":0,"items":[]})", json_type));
  ASSERT_TRUE(find("  C++ & C# 编辑器  工具 ").ok());
  const auto seen = https.requests();
  // Stops the test here if the count is wrong, since seen[0] is read next.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].host, "api.github.com");
  // A second round of encoding would turn "%2B" into "%252B"; the recorded target shows that the
  // query is encoded exactly once.
  EXPECT_EQ(
      seen[0].target,
      "/search/repositories?q=C%2B%2B+%26+C%23+%E7%BC%96%E8%BE%91%E5%99%A8++%E5%B7%A5%E5%85%B7"
      "&per_page=8");
  EXPECT_EQ(seen[0].header("User-Agent"), "Tavelo/0.6.0");
  EXPECT_EQ(seen[0].header("Accept"), "");
}

TEST_F(FindRepositories, RefusedQueriesSendNothing) {
  // One query for each kind of refusal: blank after trimming, one character too long, and a
  // control character inside.
  for (const std::string& query : std::vector<std::string>{"   ", repeat("字", 257), "a\tb"}) {
    EXPECT_EQ(outcome(find(query)), "error:" + refused);
  }
  EXPECT_TRUE(https.requests().empty());
}

TEST_F(FindRepositories, AnswersTheItemsOrOneSentence) {
  const std::string first =
      R"({"id":1,"full_name":"b/second","description":null,"language":"Rust","stargazers_count":7,)"
      R"("topics":["cli","tui"],"pushed_at":"2025-05-01T10:00:00Z","archived":false,"owner":{"login":"b"}})";
  const std::string second =
      R"({"full_name":"a/first","stargazers_count":0,"topics":[],"archived":true,"score":1.0})";
  const std::string page =
      R"({"total_count":2,"incomplete_results":false,"items":[)" + first + "," + second + "]}";
  // The answer's order is kept, with b/second before a/first. Members missing from the second item
  // become nulls, while id, owner and score are dropped. Unlike a single repository's facts, these
  // entries have no forks_count or license.
  const std::string written =
      R"([{"full_name":"b/second","description":null,"language":"Rust","stargazers_count":7,)"
      R"("topics":["cli","tui"],"pushed_at":"2025-05-01T10:00:00Z","archived":false},)"
      R"({"full_name":"a/first","description":null,"language":null,"stargazers_count":0,)"
      R"("topics":[],"pushed_at":null,"archived":true}])";
  const std::string unreadable = "error:无法解析 GitHub 搜索结果";
  struct Case {
    int status;
    std::string body;
    httplib::Headers headers;
    std::string expected;
  };
  // One bad item refuses the whole page: the row with -1 follows a valid item, yet no partial list
  // comes back. An empty items array is a valid "[]", but a missing one is unreadable. 422 has its
  // own sentence, whereas 404 takes the general one with its number.
  const std::vector<Case> cases = {
      {200, page, json_type, "json:" + written},
      {200, R"({"total_count":0,"incomplete_results":false,"items":[]})", json_type, "json:[]"},
      {200, R"({"items":[{"full_name":"a/b","stargazers_count":1,"topics":[]}]})", json_type,
       unreadable},
      {200,
       R"({"items":[)" + first +
           R"(,{"full_name":"a/b","stargazers_count":-1,"topics":[],"archived":false}]})",
       json_type, unreadable},
      {200,
       R"({"items":[{"full_name":"a/b","stargazers_count":1.5,"topics":[],"archived":false}]})",
       json_type, unreadable},
      {200,
       R"({"items":[{"full_name":"a/b","stargazers_count":1,"topics":"cli","archived":false}]})",
       json_type, unreadable},
      {200, R"({"items":[],"items":[]})", json_type, unreadable},
      {200, R"({"total_count":0})", json_type, unreadable},
      {200, R"({"items":[]} [])", json_type, unreadable},
      {200, "<html>rate limited</html>", {}, unreadable},
      {200, "{\"items\":[\"\xFF\"]}", json_type, "error:响应编码无效"},
      {403, R"({"message":"API rate limit exceeded"})",
       with(json_type, fakes::rate_limit(10, 0, 1767225600)), "error:GitHub 搜索受限，请稍后重试"},
      {429, "", {{"Retry-After", "30"}}, "error:GitHub 搜索受限，请稍后重试"},
      {422, R"({"message":"Validation Failed"})", json_type,
       "error:GitHub 无法识别搜索条件，请简化关键词"},
      {204, "", {}, "error:GitHub 搜索暂不可用（HTTP 204）"},
      {503, "unavailable", {}, "error:GitHub 搜索暂不可用（HTTP 503）"},
      {404, "", {}, "error:GitHub 搜索暂不可用（HTTP 404）"},
  };
  for (const Case& c : cases) {
    https.route(search, fakes::answer(c.status, c.body, c.headers));
    // Many rows share status 200, so the body is printed as well to identify a failing one.
    EXPECT_EQ(outcome(find("editor")), c.expected) << c.status << " " << c.body;
  }
}

// The redirect leads to another host and is not followed, so the caller sees a connection failure
// and not a sentence with HTTP 302.
TEST_F(FindRepositories, NoAnswerIsAConnectionFailure) {
  https.route(search, fakes::redirect(302, "https://elsewhere.example/search"));
  EXPECT_EQ(outcome(find("editor")), "error:无法连接 GitHub，请检查网络后重试");
}

}  // namespace
