/*
 * Drives the three commands that open a GitHub page, from JSON arguments through app::dispatch to
 * a recorded browser. The table tests check two sides: the answer, and the list of opened
 * addresses, which must hold the one expected address on success and stay empty on refusal. They
 * build a new core for each row, so no address carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/dispatch.h"
#include "fixture.h"

namespace {

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct SearchCase {
  std::string query;
  std::string opened;  // empty when refused
};

TEST(SearchGithub, TrimsCountsCharactersAndOpensTheSearchPage) {
  const std::string zhong = "中";  // three bytes, one character
  const std::string prefix = "https://github.com/search?type=repositories&q=";
  // Trimming comes before counting, and characters are counted, not bytes: 180 times 中 is 540
  // bytes and passes, 180 x between two spaces passes, 181 of either is refused. U+3000 and U+00A0
  // are trimmed like plain spaces, but inner spaces stay, so a double space becomes ++. Of *-._~
  // just the tilde is escaped, as %7E.
  const SearchCase cases[] = {
      {"  two  words ", prefix + "two++words"},
      {"\u3000\t视频 播放器\u00a0\n", prefix + "%E8%A7%86%E9%A2%91+%E6%92%AD%E6%94%BE%E5%99%A8"},
      {"a&b=c/d?e#f", prefix + "a%26b%3Dc%2Fd%3Fe%23f"},
      {"*-._~", prefix + "*-._%7E"},
      {repeat(zhong, 180), prefix + repeat("%E4%B8%AD", 180)},
      {" " + repeat("x", 180) + " ", prefix + repeat("x", 180)},
      {repeat(zhong, 181), ""},
      {repeat("x", 181), ""},
      {"", ""},
      {"   ", ""},
      {"\u3000\u2003", ""},
  };
  for (const auto& c : cases) {
    apptest::Core core;
    json::Value args{{"query", c.query}};
    auto answer = app::dispatch(core.services, "search_github", args);
    if (c.opened.empty()) {
      ASSERT_FALSE(answer.ok()) << c.query;
      EXPECT_EQ(answer.error(), "请输入 1 到 180 个字符");
      EXPECT_TRUE(core.browser->opened().empty());
    } else {
      ASSERT_TRUE(answer.ok()) << c.query << ": " << answer.error();
      EXPECT_EQ(*answer, "null");
      // Comparing with a one-element list also rules out a second opening.
      EXPECT_EQ(core.browser->opened(), std::vector<std::string>{c.opened});
    }
  }
}

TEST(SearchGithub, PassesTheOpenersRefusalOn) {
  apptest::Core core;
  // The hook is replaced before dispatch, and its error text must reach the caller unchanged.
  core.services->open_github = [](const std::string&) -> Status {
    return fail("无法打开 GitHub，请检查系统默认浏览器");
  };
  auto answer = app::dispatch(core.services, "search_github", json::Value{{"query", "x"}});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "无法打开 GitHub，请检查系统默认浏览器");
}

TEST(Github, OpensTheRepositoryOrItsReleasesWhenTheNameIsValid) {
  // A name without a slash gets its own message; the other bad shapes share one. A leading dot is
  // allowed, as in a/.hidden, but a/.. is refused because it is a path step, not a name.
  const struct {
    std::string repo;
    bool releases;
    std::string opened, error;
  } cases[] = {
      {"someone/outside-the-catalog", false, "https://github.com/someone/outside-the-catalog", ""},
      {"iina/iina", true, "https://github.com/iina/iina/releases", ""},
      {"a/.hidden", false, "https://github.com/a/.hidden", ""},
      {"no-slash", false, "", "请输入 GitHub 仓库地址或 作者/仓库名"},
      {"a/b/c", false, "", "GitHub 仓库地址无效"},
      {"a/..", true, "", "GitHub 仓库地址无效"},
      {"https://github.com/a/b", false, "", "GitHub 仓库地址无效"},
  };
  for (const auto& c : cases) {
    apptest::Core core;
    auto answer = app::dispatch(core.services, "github",
                                json::Value{{"repo", c.repo}, {"releases", c.releases}});
    if (c.error.empty()) {
      ASSERT_TRUE(answer.ok()) << c.repo << ": " << answer.error();
      EXPECT_EQ(core.browser->opened(), std::vector<std::string>{c.opened});
    } else {
      ASSERT_FALSE(answer.ok()) << c.repo;
      EXPECT_EQ(answer.error(), c.error);
      EXPECT_TRUE(core.browser->opened().empty());
    }
  }
}

TEST(OpenMonthly, OpensAnIssueOrAProjectItLists) {
  const std::string issue_page =
      "https://github.com/521xueweihan/HelloGitHub/blob/master/content/HelloGitHub128.md";
  // 4294967295 fits the argument type, so the body refuses it as an unknown issue, while -1 fails
  // in decoding and has a different message. Issue 1 with a project that issue 128 lists is
  // refused for the issue, and Wireshark with a capital is not the listed name.
  const struct {
    std::string args, opened, error;
  } cases[] = {
      {R"({"number":128})", issue_page, ""},
      {R"({"number":128,"repo":null})", issue_page, ""},
      {R"({"number":128,"repo":"wireshark/wireshark"})", "https://github.com/wireshark/wireshark",
       ""},
      {R"({"number":128,"repo":"Wireshark/wireshark"})", "", "本期未收录该仓库"},
      {R"({"number":128,"repo":"iina/iina"})", "", "本期未收录该仓库"},
      {R"({"number":128,"repo":".x/y"})", "", "本期未收录该仓库"},
      {R"({"number":4294967295})", "", "请重新选择月刊期号"},
      {R"({"number":1,"repo":"wireshark/wireshark"})", "", "请重新选择月刊期号"},
      {R"({"number":-1})", "",
       "invalid args `number` for command `open_monthly`: invalid value: negative integer, "
       "expected an unsigned 32-bit integer"},
  };
  for (const auto& c : cases) {
    apptest::Core core;
    auto parsed = json::parse(c.args);
    ASSERT_TRUE(parsed.ok());
    auto answer = app::dispatch(core.services, "open_monthly", *parsed);
    if (c.error.empty()) {
      ASSERT_TRUE(answer.ok()) << c.args << ": " << answer.error();
      EXPECT_EQ(*answer, "null");
      EXPECT_EQ(core.browser->opened(), std::vector<std::string>{c.opened});
    } else {
      ASSERT_FALSE(answer.ok()) << c.args;
      EXPECT_EQ(answer.error(), c.error) << c.args;
      EXPECT_TRUE(core.browser->opened().empty());
    }
  }
}

TEST(OpenMonthly, PoisonedStorageOpensNothing) {
  apptest::Core core;
  // Number 128 opens a page in the test above, so the refusal here comes from the poisoned
  // storage, and it has to come before the browser is reached.
  core.services->storage.poison();
  auto answer = app::dispatch(core.services, "open_monthly", json::Value{{"number", 128}});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "数据暂时不可用");
  EXPECT_TRUE(core.browser->opened().empty());
}

}  // namespace
