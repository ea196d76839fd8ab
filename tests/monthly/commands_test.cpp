/*
 * Tests the monthly commands: refresh, document and info. MonthlyRun serves a temporary folder as
 * the publication's repository, so a test publishes files, calls a command with sources() and then
 * looks at the requests, the readmes table and cache row 3. A refresh reads the issue list,
 * fetches the documents, stores them and saves the list last. The document and info commands
 * accept only an issue or project that the list contains, and they check this before sending
 * anything.
 */
#include "monthly/commands.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "fakes/answers.h"
#include "fakes/gate.h"
#include "feed_fixture.h"
#include "monthly/builtin.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

using feedtest::start;

const std::string raw_base = "https://raw.githubusercontent.com/521xueweihan/HelloGitHub/master/";
const std::string api = "https://api.github.com/repos/";

// An issue document in the publication's form with `count` projects "p<number>-<i>/tool".
std::string issue_document(std::uint32_t number, int count) {
  const std::string n = std::to_string(number);
  // The heading must carry the issue number, since a refresh compares it with the number it asked
  // for.
  std::string text =
      "# 《HelloGitHub》第 " + n + " 期\n> 兴趣是最好的老师\n\n## 内容\n### C 项目\n";
  for (int i = 1; i <= count; ++i) {
    const std::string repo = "p" + n + "-" + std::to_string(i) + "/tool";
    // The description has two sentences because only the first one is kept as the project's
    // summary. The repository is taken from the target parameter of the link, not from the link's
    // own host.
    text += std::to_string(i) +
            "、[tool](https://hellogithub.com/periodical/statistics/click?target=" +
            "https://github.com/" + repo + ")：第 " + n + " 期的工具。更多说明。\n\n";
  }
  return text + "## 赞助\n\n## 声明\n\n测试文档。\n";
}

// The issue list page, listing issues `newest` down to 105.
std::string issue_list(std::uint32_t newest) {
  std::string text = "## 内容\n\n| a | b |\n";
  for (std::uint32_t n = newest; n >= 105; --n) {
    text +=
        "| [第 " + std::to_string(n) + " 期](/content/HelloGitHub" + std::to_string(n) + ".md) ";
  }
  return text + "|\n";
}

// The monthly commands against a publication folder that the test fills.
struct MonthlyRun : feedtest::Feed {
  explicit MonthlyRun(fixtures::LibraryData data = {}, net::NetConfig network = {})
      : Feed(std::move(data), std::move(network)) {
    // The folder must exist before publish() writes into it. Files added or changed later are
    // served as well, which lets a test publish between two refreshes.
    std::filesystem::create_directories(publication / "content");
    host.serve_folder(raw_base, publication.path());
  }

  // Each call passes the same client, storage and lock, so two commands started at once really
  // compete for one lock.
  monthly::Sources sources() { return {*client, *storage, endpoints, lock, clock}; }
  void publish(std::uint32_t number, const std::string& text) {
    testkit::write_file(publication / "content" / ("HelloGitHub" + std::to_string(number) + ".md"),
                        text);
  }
  void publish_list(const std::string& text) {
    testkit::write_file(publication / "README.md", text);
  }

  // Returns "" when there is no row, which tests use to show that nothing was saved.
  std::string row3() {
    auto held = lock_storage(*storage);
    auto statement = (*held)->connection.prepare("SELECT payload FROM cache WHERE id=3");
    if (!statement || !*statement->step()) return "";
    return *statement->text(0);
  }
  // Key and path of each stored document, by key.
  std::vector<std::string> documents() {
    auto held = lock_storage(*storage);
    auto statement =
        (*held)->connection.prepare("SELECT repo||' '||path FROM readmes ORDER BY repo");
    std::vector<std::string> out;
    while (statement && *statement->step()) out.push_back(*statement->text(0));
    return out;
  }
  // Paths appear in the order in which the requests arrived and add up over several commands of
  // one test.
  std::vector<std::string> raw_paths() const {
    std::vector<std::string> out;
    for (auto& seen : requests_to("/521xueweihan/")) out.push_back(seen.target);
    return out;
  }

  testkit::TempDir publication;
};

TEST(RefreshMonthly, FetchesTheNewIssuesNewestFirstAndStoresDocumentsThenTheList) {
  MonthlyRun run;
  // Uses a list page from the fixtures folder rather than the generated one, so the links are also
  // found in a fuller page.
  testkit::write_file(run.publication / "README.md",
                      testkit::read_file(std::filesystem::path(TAVELO_SOURCE_DIR) / "tests" /
                                         "monthly" / "fixtures" / "README.md"));
  for (std::uint32_t n : {129u, 130u, 131u}) run.publish(n, issue_document(n, 3));

  auto list = monthly::refresh(run.sources());
  ASSERT_TRUE(list.ok()) << list.error();
  const std::string prefix = "/521xueweihan/HelloGitHub/master/";
  // The list comes first, then only the issues beyond the built-in 128, from the newest down.
  EXPECT_EQ(run.raw_paths(),
            (std::vector<std::string>{prefix + "README.md", prefix + "content/HelloGitHub131.md",
                                      prefix + "content/HelloGitHub130.md",
                                      prefix + "content/HelloGitHub129.md"}));
  // The built-in 24 issues plus three new ones; 128 follows directly behind them at index 3.
  ASSERT_EQ(list->issues.size(), 27u);
  EXPECT_EQ(list->issues[0].number, 131u);
  EXPECT_EQ(list->issues[3].number, 128u);
  // The language comes from the section heading above the project, and the second sentence of the
  // description is gone.
  EXPECT_EQ(list->issues[0].projects[0], (Project{"p131-1/tool", "C", "第 131 期的工具。"}));
  EXPECT_EQ(list->checked, start);
  EXPECT_EQ(run.documents(), (std::vector<std::string>{"@monthly/129 content/HelloGitHub129.md",
                                                       "@monthly/130 content/HelloGitHub130.md",
                                                       "@monthly/131 content/HelloGitHub131.md"}));
  EXPECT_EQ(run.row3(), json::write(monthly::to_json(*list)));
}

TEST(RefreshMonthly, AFailingDocumentStoresNothing) {
  struct Case {
    std::string name;
    std::string third;  // the document of issue 129; empty: not there (404)
    std::string error;
  };
  const Case cases[] = {
      {"missing", "", "未找到公开的正式版本"},
      {"another issue's heading", issue_document(128, 3), "HelloGitHub 期号不匹配"},
      {"no declaration", "# 《HelloGitHub》第 129 期\n### C 项目\n", "HelloGitHub 月刊不完整"},
  };
  for (const Case& c : cases) {
    MonthlyRun run;
    // A row stored beforehand lets the last check tell "left as it was" from "never written".
    const std::string before = json::write(monthly::to_json(monthly::builtin()));
    // The JSON is put between single quotes, so it must not contain one itself.
    run.run_sql("INSERT INTO cache(id,payload) VALUES(3,'" + before + "')");
    run.publish_list(issue_list(131));
    // Issues 131 and 130 are valid and are fetched before 129. An empty table afterwards therefore
    // shows that documents are stored only when all of them have been read.
    run.publish(131, issue_document(131, 3));
    run.publish(130, issue_document(130, 3));
    if (!c.third.empty()) run.publish(129, c.third);

    auto list = monthly::refresh(run.sources());
    ASSERT_FALSE(list.ok()) << c.name;
    EXPECT_EQ(list.error(), c.error) << c.name;
    EXPECT_TRUE(run.documents().empty()) << c.name;
    EXPECT_EQ(run.row3(), before) << c.name;
  }
}

TEST(RefreshMonthly, NothingNewRenewsTheNewestIssueButNeverShrinksIt) {
  MonthlyRun run;
  // The newest listed issue equals the newest known one, so the refresh fetches 128 again instead
  // of something new.
  run.publish_list(issue_list(128));
  run.publish(128, issue_document(128, 40));  // the built-in issue 128 has 41 projects
  auto shrunk = monthly::refresh(run.sources());
  ASSERT_FALSE(shrunk.ok());
  EXPECT_EQ(shrunk.error(), "本期项目列表不完整，已保留本地内容");
  EXPECT_TRUE(run.documents().empty());
  EXPECT_EQ(run.row3(), "");

  // With 41 projects the document is as long as the known issue, which is enough; only a shorter
  // one is refused.
  run.publish(128, issue_document(128, 41));
  auto renewed = monthly::refresh(run.sources());
  ASSERT_TRUE(renewed.ok()) << renewed.error();
  // The renewed issue takes the place of the old 128, so the count stays at 24.
  EXPECT_EQ(renewed->issues.size(), 24u);
  EXPECT_EQ(renewed->issues[0].projects[0].repo, "p128-1/tool");
  EXPECT_EQ(run.documents(), std::vector<std::string>{"@monthly/128 content/HelloGitHub128.md"});

  // Replacing zero characters at position 0 inserts a link to 131 in front. The page then names
  // 131 and 129 but not 130, and such a gap is refused.
  run.publish_list(issue_list(129).replace(0, 0, "[x](/content/HelloGitHub131.md)"));
  auto gap = monthly::refresh(run.sources());
  ASSERT_FALSE(gap.ok());
  EXPECT_EQ(gap.error(), "HelloGitHub 期号列表不完整");
}

TEST(RefreshMonthly, AFailingListSaveKeepsTheDocuments) {
  MonthlyRun run;
  run.publish_list(issue_list(129));
  run.publish(129, issue_document(129, 3));
  // The condition on id 3 blocks only the list row, so the documents, which are stored earlier and
  // separately, remain after the failure.
  run.run_sql(
      "CREATE TRIGGER no_list BEFORE INSERT ON cache WHEN NEW.id=3 "
      "BEGIN SELECT RAISE(ABORT,'list refused'); END;");
  auto list = monthly::refresh(run.sources());
  ASSERT_FALSE(list.ok());
  EXPECT_EQ(list.error(), "list refused");
  EXPECT_EQ(run.documents(), std::vector<std::string>{"@monthly/129 content/HelloGitHub129.md"});
  EXPECT_EQ(run.row3(), "");
}

TEST(RefreshMonthly, TwoRefreshesAtOnceRunOneAfterTheOther) {
  MonthlyRun run;
  run.publish_list(issue_list(129));
  run.publish(129, issue_document(129, 3));
  fakes::Gate gate;
  // This route takes the place of the served README.md and holds the request until the gate opens;
  // the issue documents still come from the folder.
  run.host.route(raw_base + "README.md", gate.hold(fakes::answer(200, issue_list(129))));
  auto first = std::async(std::launch::async, [&] { return monthly::refresh(run.sources()); });
  ASSERT_TRUE(gate.wait_for(1));
  auto second = std::async(std::launch::async, [&] { return monthly::refresh(run.sources()); });
  while (run.lock.waiters() != 1) std::this_thread::yield();
  // The second refresh is already waiting for the lock, yet only one request has arrived, so it
  // asks for nothing before its turn.
  EXPECT_EQ(gate.arrived(), 1u);
  gate.open();
  auto one = first.get();
  auto two = second.get();
  ASSERT_TRUE(one.ok() && two.ok()) << (one.ok() ? two.error() : one.error());
  // The second starts from the list the first stored, so it renews issue 129.
  const std::string prefix = "/521xueweihan/HelloGitHub/master/";
  // Unlike the charts, a refresh has no pause, so the second one sends its own two requests.
  EXPECT_EQ(run.raw_paths(),
            (std::vector<std::string>{prefix + "README.md", prefix + "content/HelloGitHub129.md",
                                      prefix + "README.md", prefix + "content/HelloGitHub129.md"}));
  EXPECT_EQ(two->issues.size(), 25u);
}

// A fresh copy is served without a request. A stale one is fetched again, and any failure to fetch
// or parse falls back to it with stale set to true. Without a stored copy, the same failure
// becomes the error.
TEST(MonthlyDocument, ServesAFreshCopyRefetchesAStaleOneAndFallsBackToIt) {
  const std::string issue = issue_document(128, 41);
  struct Case {
    std::string name;
    std::optional<int> age;  // seconds since the stored copy was saved; none: never stored
    std::string served;      // the publication's document; empty: not there (404)
    bool offline;
    std::string text;  // expected text, or the error when `error` is set
    bool stale, error;
    std::size_t requests;
  };
  // The ages 100 and 30000 lie on either side of the limit. In the unparsable case the document is
  // complete but its heading names issue 127. Offline cases count no request because none reaches
  // the host.
  const Case cases[] = {
      {"fresh", 100, issue, false, "stored copy", false, false, 0},
      {"stale, fetched", 30000, issue, false, issue, false, false, 1},
      {"stale, missing", 30000, "", false, "stored copy", true, false, 1},
      {"stale, unparsable", 30000, issue_document(127, 40), false, "stored copy", true, false, 1},
      {"stale, offline", 30000, issue, true, "stored copy", true, false, 0},
      {"never stored, offline", std::nullopt, issue, true, "连接失败，请检查网络后重试", false,
       true, 0},
      {"never stored, unparsable", std::nullopt, "# 《HelloGitHub》第 128 期\n", false,
       "HelloGitHub 月刊不完整", false, true, 1},
      {"never stored, fetched", std::nullopt, issue, false, issue, false, false, 1},
  };
  for (const Case& c : cases) {
    MonthlyRun run({}, c.offline ? feedtest::offline() : net::NetConfig{});
    if (!c.served.empty()) run.publish(128, c.served);
    if (c.age) {
      // The stamp is counted back from SQLite's present time, not from the clock of the fixture.
      run.run_sql(
          "INSERT INTO readmes(repo,body,path,clipped,stamp) VALUES('@monthly/128','stored "
          "copy','content/HelloGitHub128.md',0,unixepoch()-" +
          std::to_string(*c.age) + ")");
    }
    // Without a repository the command answers the issue document itself.
    auto answer = monthly::document(run.sources(), 128, std::nullopt);
    EXPECT_EQ(run.raw_paths().size(), c.requests) << c.name;
    if (c.error) {
      ASSERT_FALSE(answer.ok()) << c.name;
      EXPECT_EQ(answer.error(), c.text) << c.name;
      continue;
    }
    ASSERT_TRUE(answer.ok()) << c.name << ": " << answer.error();
    EXPECT_EQ((*answer)["text"], c.text) << c.name;
    EXPECT_EQ((*answer)["path"], "content/HelloGitHub128.md") << c.name;
    EXPECT_EQ((*answer)["stale"], c.stale) << c.name;
    EXPECT_FALSE(answer->contains("translationKey")) << c.name;
  }
}

TEST(MonthlyDocument, RefusesWhatTheIssueDoesNotListAndPassesSaveFailuresOn) {
  MonthlyRun run;
  run.publish(128, issue_document(128, 41));
  // Issue 4 is not in the list. "Wireshark/wireshark" differs from the listed name only in its
  // capital, so names are compared exactly here.
  const struct {
    std::uint32_t number;
    std::optional<std::string> repo;
    std::string error;
  } refused[] = {
      {4, std::nullopt, "请重新选择月刊期号"},
      {128, "Wireshark/wireshark", "本期未收录该仓库"},
      {128, "iina/iina", "本期未收录该仓库"},
  };
  for (const auto& c : refused) {
    auto answer = monthly::document(run.sources(), c.number, c.repo);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), c.error);
  }
  // The refusals come from the list alone, before any network use.
  EXPECT_TRUE(run.host.requests().empty());

  // The document is fetched well, but the failed save is reported instead of the text.
  run.run_sql(
      "CREATE TRIGGER no_documents BEFORE INSERT ON readmes "
      "BEGIN SELECT RAISE(ABORT,'documents refused'); END;");
  auto failed = monthly::document(run.sources(), 128, std::nullopt);
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.error(), "documents refused");
}

TEST(MonthlyDocument, AListedProjectGetsItsReadmeUnderItsOwnName) {
  MonthlyRun run;
  run.host.route("https://raw.githubusercontent.com/wireshark/wireshark/HEAD/README.md",
                 fakes::answer(200, "# Wireshark\n"));
  auto answer = monthly::document(run.sources(), 128, "wireshark/wireshark");
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ((*answer)["text"], "# Wireshark\n");
  // Stored under the repository name and not under the issue's key.
  EXPECT_EQ(run.documents(), std::vector<std::string>{"wireshark/wireshark README.md"});
}

TEST(MonthlyInfo, SendsBothRequestsAtOnceUnlessTheProjectIsIndexed) {
  MonthlyRun run;
  // Holds each answer until two requests have arrived. If they were sent one after the other, the
  // first would wait in vain for its partner.
  fakes::Gate both(2, std::chrono::seconds(5));
  run.host.route(
      api + "wireshark/wireshark",
      both.hold(fakes::answer(
          200, R"({"stargazers_count":9,"license":{"spdx_id":"GPL-2.0"},"topics":["net",3]})")));
  run.host.route(
      api + "wireshark/wireshark/releases/latest",
      both.hold(fakes::answer(
          200, R"({"tag_name":"v4","body":"notes","published_at":"2026-01-01T00:00:00Z"})")));
  auto info = monthly::info(run.sources(), 128, "wireshark/wireshark");
  ASSERT_TRUE(info.ok()) << info.error();
  // The topic 3 is not a text and is left out, while "net" stays.
  EXPECT_EQ(
      json::write(info->to_json()),
      R"({"stars":9,"license":"GPL-2.0","topics":["net"],"tag":"v4","notes":"notes","published":"2026-01-01T00:00:00Z"})");

  fixtures::LibraryData indexed;
  // The project is in the library's own index, so only the repository facts are requested and the
  // release fields stay empty.
  indexed.projects = R"({"wireshark/wireshark":["developer"]})";
  MonthlyRun index(indexed);
  index.host.route(api + "wireshark/wireshark", fakes::answer(200, R"({"stargazers_count":9})"));
  auto facts = monthly::info(index.sources(), 128, "wireshark/wireshark");
  ASSERT_TRUE(facts.ok()) << facts.error();
  EXPECT_EQ(index.requests_to("/repos/").size(), 1u);
  EXPECT_EQ(json::write(facts->to_json()),
            R"({"stars":9,"license":"","topics":[],"tag":"","notes":"","published":""})");

  // A missing connection gives empty facts and not an error. Stars are null, which keeps "unknown"
  // apart from a real 0.
  MonthlyRun offline({}, feedtest::offline());
  auto empty = monthly::info(offline.sources(), 128, "wireshark/wireshark");
  ASSERT_TRUE(empty.ok());
  EXPECT_EQ(json::write(empty->to_json()),
            R"({"stars":null,"license":"","topics":[],"tag":"","notes":"","published":""})");
  // Even offline the answer is that the issue does not list the project, because that check comes
  // first.
  auto unlisted = monthly::info(offline.sources(), 128, "iina/iina");
  ASSERT_FALSE(unlisted.ok());
  EXPECT_EQ(unlisted.error(), "本期未收录该仓库");
}

TEST(MonthlyInfo, ReadsOnlyWhatTheAnswersStateCleanly) {
  std::string long_notes;
  for (int i = 0; i < 12001; ++i) long_notes += "说";
  // The character takes three bytes in UTF-8, so 12000 of them are 36000 bytes. The limit counts
  // characters and drops only the last of the 12001.
  const std::string kept = long_notes.substr(0, 12000 * 3);
  struct Case {
    std::string repository, release;
    std::string expected;
  };
  const std::string empty_release = R"("tag":"","notes":"","published":"")";
  // A field of the wrong type is treated as absent and does not spoil the others. A draft or
  // prerelease clears all three release fields, but only when the flag is the boolean true: with
  // "yes" the tag "v1" is kept.
  const Case cases[] = {
      {R"({"stargazers_count":12.5})", "null",
       R"({"stars":null,"license":"","topics":[],)" + empty_release + "}"},
      {R"({"stargazers_count":-3,"license":{"spdx_id":"NOASSERTION"}})", "null",
       R"({"stars":null,"license":"","topics":[],)" + empty_release + "}"},
      {R"({"stargazers_count":0,"license":{"spdx_id":null},"topics":"x"})", "null",
       R"({"stars":0,"license":"","topics":[],)" + empty_release + "}"},
      {R"({"license":null,"topics":[null,{"a":1},"ok"]})", R"({"tag_name":"v1","draft":true})",
       R"({"stars":null,"license":"","topics":["ok"],)" + empty_release + "}"},
      {"[]", R"({"tag_name":"v1","prerelease":true,"body":"b"})",
       R"({"stars":null,"license":"","topics":[],)" + empty_release + "}"},
      {"null", R"({"tag_name":"v1","prerelease":"yes","draft":false,"published_at":7})",
       R"({"stars":null,"license":"","topics":[],"tag":"v1","notes":"","published":""})"},
      {"null", R"({"tag_name":"v2","body":")" + long_notes + R"("})",
       R"({"stars":null,"license":"","topics":[],"tag":"v2","notes":")" + kept +
           R"(","published":""})"},
      {"null", "[]", R"({"stars":null,"license":"","topics":[],)" + empty_release + "}"},
  };
  for (const Case& c : cases) {
    auto repository = json::parse(c.repository);
    auto release = json::parse(c.release);
    ASSERT_TRUE(repository.ok() && release.ok()) << c.repository << c.release;
    EXPECT_EQ(json::write(monthly::info_from(*repository, *release).to_json()), c.expected)
        << c.repository << " " << c.release.substr(0, 60);
  }
}

}  // namespace
