/*
 * Turns repository names into GitHub addresses, parses repository answers into a fixed set of
 * fields, and checks that every outcome ends as written JSON or one Chinese sentence. The address
 * and parsing tests need no server. The fixture tests map a full GitHub address to a canned answer
 * on `https`, call through the fixture's client, and then read the recorded requests, so a route
 * has to be set before the call that depends on it.
 */
#include "project/repository_metadata.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "http_fixture.h"

namespace {

const httplib::Headers json_type = {{"Content-Type", "application/json; charset=utf-8"}};

// Folds success and failure into one string, so a single comparison covers both. The prefix keeps
// JSON text and an error sentence from being confused.
std::string outcome(const Result<json::Ordered>& result) {
  return result ? "json:" + json::write(*result) : "error:" + result.error();
}

// A dot is accepted in the repository part but refused in the owner part. A name without a slash
// gets a different sentence from one whose parts are malformed. Letter case is kept, and the flag
// only appends "/releases".
TEST(GithubUrl, RepositoryOrReleasesPage) {
  struct Case {
    std::string name;
    bool releases;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Owner/Name.js", false, "https://github.com/Owner/Name.js"},
      {"Owner/Name.js", true, "https://github.com/Owner/Name.js/releases"},
      {"owner", true, "error:请输入 GitHub 仓库地址或 作者/仓库名"},
      {"own.er/name", false, "error:GitHub 仓库地址无效"},
  };
  for (const Case& c : cases) {
    auto url = repository::github_url(Endpoints{}, c.name, c.releases);
    EXPECT_EQ(url ? *url : "error:" + url.error(), c.expected) << c.name;
  }
}

// The code host's answer for a repository, with keys the program does not read.
const std::string full_answer =
    R"({"id":42,"node_id":"R_1","name":"Rocket","full_name":"acme/Rocket","private":false,)"
    R"("owner":{"login":"acme","id":7},"description":"火箭 launcher","fork":false,)"
    R"("language":"C++","stargazers_count":18446744073709551615,"forks_count":12,)"
    R"("topics":["desktop","工具"],"pushed_at":"2025-06-01T08:30:00Z","archived":false,)"
    R"("license":{"key":"mit","name":"MIT License","spdx_id":"MIT","url":null},)"
    R"("default_branch":"main","visibility":"public"})";

const std::string full_written =
    R"({"full_name":"acme/Rocket","description":"火箭 launcher","language":"C++",)"
    R"("stargazers_count":18446744073709551615,"topics":["desktop","工具"],)"
    R"("pushed_at":"2025-06-01T08:30:00Z","archived":false,"forks_count":12,)"
    R"("license":{"spdx_id":"MIT"}})";

// The smallest answer that reads, with a member replaced or added.
std::string minimal(const std::string& extra = "") {
  // The extra text is spliced in before the closing brace, so it must begin with a comma. Naming a
  // member that is already present yields a duplicate key, which the forks_count row below relies
  // on to be refused.
  return R"({"full_name":"a/b","stargazers_count":1,"topics":[],"archived":false,"forks_count":0)" +
         extra + "}";
}

TEST(MetadataRead, KeepsTheListedFieldsAndRefusesWrongShapes) {
  const std::string nulls =
      R"({"full_name":"a/b","description":null,"language":null,"stargazers_count":1,)"
      R"("topics":[],"pushed_at":null,"archived":false,"forks_count":0,"license":null})";
  struct Case {
    std::string answer;
    std::string expected;  // written JSON, or "refused"
  };
  // Counts must be non-negative integers as written: 1.0 is refused although it equals 1. The last
  // row hides 200 nested arrays under a key that is otherwise ignored, so the depth limit covers
  // unread members too.
  const std::vector<Case> cases = {
      {full_answer, full_written},
      {minimal(), nulls},
      {minimal(R"(,"license":null,"description":null)"), nulls},
      {minimal(R"(,"license":{"key":"other","spdx_id":null})"),
       R"({"full_name":"a/b","description":null,"language":null,"stargazers_count":1,)"
       R"("topics":[],"pushed_at":null,"archived":false,"forks_count":0,"license":{"spdx_id":null}})"},
      {minimal(R"(,"license":{})"),
       R"({"full_name":"a/b","description":null,"language":null,"stargazers_count":1,)"
       R"("topics":[],"pushed_at":null,"archived":false,"forks_count":0,"license":{"spdx_id":null}})"},
      {R"({"full_name":"a/b","stargazers_count":1,"topics":[],"archived":false})", "refused"},
      {R"({"stargazers_count":1,"topics":[],"archived":false,"forks_count":0})", "refused"},
      {minimal(R"(,"forks_count":1)"), "refused"},
      {R"({"full_name":"a/b","stargazers_count":-1,"topics":[],"archived":false,"forks_count":0})",
       "refused"},
      {R"({"full_name":"a/b","stargazers_count":1.0,"topics":[],"archived":false,"forks_count":0})",
       "refused"},
      {R"({"full_name":"a/b","stargazers_count":"1","topics":[],"archived":false,"forks_count":0})",
       "refused"},
      {R"({"full_name":"a/b","stargazers_count":1,"topics":"x","archived":false,"forks_count":0})",
       "refused"},
      {R"({"full_name":"a/b","stargazers_count":1,"topics":[1],"archived":false,"forks_count":0})",
       "refused"},
      {R"({"full_name":"a/b","stargazers_count":1,"topics":[],"archived":0,"forks_count":0})",
       "refused"},
      {minimal(R"(,"description":7)"), "refused"},
      {minimal(R"(,"license":"MIT")"), "refused"},
      {minimal(R"(,"license":{"spdx_id":1})"), "refused"},
      {minimal() + " []", "refused"},
      {"[" + minimal() + "]", "refused"},
      {minimal(R"(,"x":)" + std::string(200, '[') + std::string(200, ']')), "refused"},
  };
  for (const Case& c : cases) {
    auto read = Metadata::from_json(c.answer);
    // The comparison writes out the parsed value, not the input, so it exercises reading and
    // writing together. For a refusal only the fact counts, not the error's wording.
    EXPECT_EQ(read ? json::write(read->to_json()) : "refused", c.expected) << c.answer;
  }
}

class PublicRepository : public testkit::HttpTest {
 protected:
  // The base class is constructed before this member, which is why its shared_client() can be
  // called here.
  net::Client client = shared_client();
};

TEST_F(PublicRepository, AnswersTheFactsOrOneSentence) {
  const std::string address = "https://api.github.com/repos/acme/Rocket";
  struct Case {
    int status;
    std::string body;
    httplib::Headers headers;
    std::string expected;
  };
  httplib::Headers limited = fakes::rate_limit(60, 0, 1767225600);
  // Headers is a multimap, so this adds the content type beside the rate-limit headers already
  // there.
  limited.emplace("Content-Type", "application/json; charset=utf-8");
  // The 20-character body stops just after the quote that opens the second key, so it is broken
  // JSON; the next row is valid JSON lacking required members, and both give the same sentence.
  // "\xC3(" starts a two-byte UTF-8 sequence with no continuation byte and is reported as an
  // encoding error instead. Even 204, a success in HTTP terms, falls to the sentence that carries
  // the status number.
  const std::vector<Case> cases = {
      {200, full_answer, json_type, "json:" + full_written},
      {200, minimal().substr(0, 20), json_type, "error:无法解析 GitHub 项目信息"},
      {200, R"({"message":"Moved Permanently"})", json_type, "error:无法解析 GitHub 项目信息"},
      {200, "\xC3(", json_type, "error:响应编码无效"},
      {404, R"({"message":"Not Found","documentation_url":"https://docs.github.com"})", json_type,
       "error:未找到公开仓库，请检查地址或仓库是否已设为私有"},
      {403, R"({"message":"API rate limit exceeded for 127.0.0.1."})", limited,
       "error:GitHub 访问受限，请稍后重试"},
      {429, "", {{"Retry-After", "60"}}, "error:GitHub 访问受限，请稍后重试"},
      {451, R"({"message":"Repository access blocked"})", json_type,
       "error:GitHub 暂不可用（HTTP 451）"},
      {204, "", {}, "error:GitHub 暂不可用（HTTP 204）"},
      {502, "Bad Gateway", {}, "error:GitHub 暂不可用（HTTP 502）"},
  };
  for (const Case& c : cases) {
    // Each round routes the same address again, so the newest answer has to win for the rows to
    // stay independent.
    https.route(address, fakes::answer(c.status, c.body, c.headers));
    EXPECT_EQ(outcome(repository::public_repository(client, endpoints(), "acme/Rocket")),
              c.expected)
        << c.status;
  }
  // The recorded requests span all the rows above, so one loop checks them together.
  for (const auto& seen : https.requests()) {
    EXPECT_EQ(seen.target, "/repos/acme/Rocket");
    EXPECT_EQ(seen.header("User-Agent"), "Tavelo/0.6.0");
    EXPECT_EQ(seen.header("Accept"), "");
  }
}

// The facts come from the final answer's body, not the requested name: asking for old/Name yields
// acme/Rocket.
TEST_F(PublicRepository, FollowsTrustedRedirectsAndRefusesOthers) {
  https.route("https://api.github.com/repos/old/Name",
              fakes::redirect(301, "https://api.github.com/repositories/42"));
  https.route("https://api.github.com/repositories/42", fakes::answer(200, full_answer, json_type));
  EXPECT_EQ(outcome(repository::public_repository(client, endpoints(), "old/Name")),
            "json:" + full_written);

  // Only the target's host differs from the redirect above, so the host alone decides the refusal.
  // It surfaces as a connection failure, not as an HTTP status.
  https.route("https://api.github.com/repos/old/Name",
              fakes::redirect(301, "https://elsewhere.example/repositories/42"));
  EXPECT_EQ(outcome(repository::public_repository(client, endpoints(), "old/Name")),
            "error:无法连接 GitHub，请检查网络后重试");
}

// The empty request list shows that names are checked before anything is sent, so "acme/../x"
// never becomes part of a request path.
TEST_F(PublicRepository, BadNamesSendNothing) {
  EXPECT_EQ(outcome(repository::public_repository(client, endpoints(), "acme")),
            "error:请输入 GitHub 仓库地址或 作者/仓库名");
  EXPECT_EQ(outcome(repository::public_repository(client, endpoints(), "acme/../x")),
            "error:GitHub 仓库地址无效");
  EXPECT_TRUE(https.requests().empty());
}

// The result wraps an optional, which separates three outcomes: an error, the text, or nothing
// found. A repository that is not found counts as success here, whereas public_repository answers
// an error sentence for a 404.
TEST_F(PublicRepository, MetadataWithASuffixAnswersTheTextOrNotFound) {
  const std::string latest = R"({"tag_name":"v1.2.0","assets":[]})";
  https.route("https://api.github.com/repos/acme/Rocket/releases/latest",
              fakes::answer(200, latest, json_type));
  auto found = repository::metadata(client, endpoints(), "acme/Rocket", "/releases/latest");
  // ASSERT ends the test on failure, because the next line dereferences the result.
  ASSERT_TRUE(found) << found.error();
  // The text must come back byte for byte, without being parsed and rewritten.
  EXPECT_EQ(*found, std::optional<std::string>(latest));

  auto missing = repository::metadata(client, endpoints(), "acme/Gone", "/releases/latest");
  ASSERT_TRUE(missing) << missing.error();
  EXPECT_EQ(*missing, std::nullopt);
}

}  // namespace
