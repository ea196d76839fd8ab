// The monthly commands and the star chart through the command layer and the driver.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "app/dispatch.h"
#include "driver_support.h"
#include "fakes/answers.h"
#include "fakes/code_host_api.h"
#include "fakes/fake_host.h"
#include "fixture.h"
#include "monthly/builtin.h"
#include "store/lock.h"
#include "support/files.h"
#include "support/network_config.h"
#include "support/temp_dir.h"

extern char** environ;

namespace {

// This equals the fixture's initial wall clock, so times in the answers can be compared with it
// directly.
constexpr std::int64_t start = 1'800'000'000;
const std::string search = "https://api.github.com/search/repositories";

// Arguments that are not valid JSON come back as an error result, just like a refusal by the
// command layer, so a caller needs only one check.
Result<std::string> dispatch(apptest::Core& core, std::string_view name, const std::string& args) {
  auto parsed = json::parse(args);
  if (!parsed) return std::move(parsed).take_error();
  return app::dispatch(core.services, name, *parsed);
}

TEST(FeedCommands, TheChartRefreshAnswersAndStartupCarriesTheStoredChart) {
  fakes::FakeHost host;
  // The search spells the owner `Acme`, while the chart below is keyed by `acme/rocket`: entries
  // are stored under the lower-case name.
  host.route(search, fakes::repository_search({fakes::search_item("Acme/Rocket", 31)}));
  apptest::Core core("0", host.net_config());

  // The missing key is found before the command does any work, which is why the fake has seen no
  // request.
  auto refused = dispatch(core, "refresh_charts", "{}");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "command refresh_charts missing required key manual");
  EXPECT_TRUE(host.requests().empty());

  auto chart = dispatch(core, "refresh_charts", R"({"manual":false})");
  ASSERT_TRUE(chart.ok()) << chart.error();
  // The three times hang together: `at` and `checked` are the wall clock, and `next` is 65 seconds
  // later, 1800000000 + 65 = 1800000065.
  EXPECT_EQ(
      *chart,
      R"({"entries":{"acme/rocket":{"stars":31,"pushedAt":"2026-12-17T15:49:04Z","at":1800000000}},)"
      R"("checked":1800000000,"next":1800000065,"warning":""})");
  auto startup = dispatch(core, "startup", "{}");
  ASSERT_TRUE(startup.ok());
  // The charts are compared as text, so the parse has to keep the keys in the order in which they
  // were sent.
  auto payload = json::parse_ordered(*startup);
  ASSERT_TRUE(payload.ok());
  EXPECT_EQ(json::write((*payload)["charts"]), *chart);

  *core.wall = start + 100;  // resting: an automatic call answers the stored chart
  // The clock is now 35 seconds past `next` (1800000065), yet an automatic call still answers the
  // stored chart and the request count stays at one. The driver test below shows a new search at
  // 300 seconds.
  EXPECT_EQ(dispatch(core, "refresh_charts", R"({"manual":false})").value(), *chart);
  EXPECT_EQ(host.requests().size(), 1u);
}

TEST(FeedCommands, TheMonthlyCommandsAnswerThroughTheCommandLayer) {
  fakes::FakeHost host;
  testkit::TempDir publication;
  // The index links two issues, but only number 129 has a document in the folder, so its project
  // is the one entry that can come from the fake.
  testkit::write_file(
      publication / "README.md",
      "[第 129 期](/content/HelloGitHub129.md) [第 128 期](/content/HelloGitHub128.md)");
  testkit::write_file(publication / "content" / "HelloGitHub129.md",
                      "# 《HelloGitHub》第 129 期\n### C 项目\n"
                      "1、[tool](https://github.com/someone/tool)：一个工具。\n## 声明\n");
  host.serve_folder("https://raw.githubusercontent.com/521xueweihan/HelloGitHub/master/",
                    publication.path());
  host.route("https://api.github.com/repos/someone/tool",
             fakes::answer(200, R"({"stargazers_count":3,"topics":["cli"]})"));
  // A repository without a release is an ordinary case: this 404 must end in empty release fields
  // and not in an error.
  host.route("https://api.github.com/repos/someone/tool/releases/latest",
             fakes::answer(404, R"({"message":"Not Found"})"));
  apptest::Core core("0", host.net_config());

  auto list = dispatch(core, "refresh_monthly", "{}");
  ASSERT_TRUE(list.ok()) << list.error();
  auto parsed = json::parse(*list);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ((*parsed)["checked"], start);
  // The list holds 25 issues although the published index links only two, so it is not made from
  // the index alone.
  EXPECT_EQ((*parsed)["issues"].size(), 25u);
  EXPECT_EQ((*parsed)["issues"][0]["projects"][0]["repo"], "someone/tool");

  auto document = dispatch(core, "monthly_document", R"({"number":129,"repo":null})");
  ASSERT_TRUE(document.ok()) << document.error();
  auto doc = json::parse(*document);
  EXPECT_EQ((*doc)["path"], "content/HelloGitHub129.md");
  EXPECT_EQ((*doc)["stale"], false);

  auto info = dispatch(core, "monthly_info", R"({"number":129,"repo":"someone/tool"})");
  ASSERT_TRUE(info.ok()) << info.error();
  // `license` is empty because the repository answer has none, and `tag`, `notes` and `published`
  // are empty because of the 404.
  EXPECT_EQ(*info,
            R"({"stars":3,"license":"","topics":["cli"],"tag":"","notes":"","published":""})");

  // `monthly_info` insists on `repo`, whereas `monthly_document` accepted null above and is called
  // without the key below.
  auto refused = dispatch(core, "monthly_info", R"({"number":129})");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "command monthly_info missing required key repo");

  // Poisoning comes last because every command after it fails. The arguments below are complete,
  // so each call gets past the key check and fails on the storage itself.
  core.services->storage.poison();
  // Only the first element spells out `std::pair`; the type of the list is deduced from it and the
  // other braces convert to it.
  for (const auto& [name, args] : {std::pair{"refresh_monthly", "{}"},
                                   {"monthly_document", R"({"number":129})"},
                                   {"monthly_info", R"({"number":129,"repo":"someone/tool"})"},
                                   {"refresh_charts", R"({"manual":true})"}}) {
    auto answer = dispatch(core, name, args);
    ASSERT_FALSE(answer.ok()) << name;
    EXPECT_EQ(answer.error(), "数据暂时不可用") << name;
  }
}

TEST(OpenMonthly, TheStorageLockIsFreeWhileTheOpenerRuns) {
  apptest::Core core;
  std::promise<bool> free_while_opening;
  // The thread is declared out here because a `std::jthread` joins when destroyed: inside the
  // opener, a caller that held the lock would make that join wait forever. Being declared after
  // `core`, it is also joined before `core` goes away.
  std::jthread other;
  core.services->open_github = [&](const std::string&) -> Status {
    // Another thread must get the lock while the opener runs; the caller must not hold it.
    auto got = std::make_shared<std::promise<bool>>();
    // The thread shares ownership of the promise, since after a timeout the opener returns while
    // the thread may still have to set the value.
    auto arrived = got->get_future();
    other =
        std::jthread([&core, got] { got->set_value(core.services->storage.lock().has_value()); });
    // The wait has to come first in the condition: `get` on a result that is not ready would block
    // without limit. A timeout therefore counts as "not free" and the test fails instead of
    // hanging.
    free_while_opening.set_value(
        arrived.wait_for(std::chrono::seconds(5)) == std::future_status::ready && arrived.get());
    return {};
  };
  auto answer = dispatch(core, "open_monthly", R"({"number":128})");
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_TRUE(free_while_opening.get_future().get());
}

TEST(Driver, TheConfiguredClockStartsAndMovesWithALine) {
  fakes::FakeHost host;
  host.route(search, fakes::repository_search({fakes::search_item("acme/Rocket", 31)}));
  testkit::TempDir folder;
  // The test creates no file named `none`, so the tools configured with that path do not exist on
  // this machine. `clock` sets the wall clock before the first command is read.
  const json::Value config{{"data", (folder / "data").string()},
                           {"downloads", (folder / "Downloads").string()},
                           {"builtin", apptest::write_builtin(folder.path())},
                           {"network", testkit::network_config(host.net_config())},
                           {"mac",
                            {{"sysctl", (folder / "none").string()},
                             {"brew_arm64", (folder / "none").string()},
                             {"brew_x64", (folder / "none").string()},
                             {"applications", (folder / "Applications").string()},
                             {"open", json::Value::array({(folder / "none").string()})}}},
                           {"clock", start}};
  testkit::write_file(folder / "config.json", json::write(config));

  // A clock line is answered with its own `{"ok":null}`, so five lines of input give five lines of
  // output.
  const std::string output =
      apptest::run_driver(folder, folder / "config.json",
                          R"({"cmd":"refresh_charts","args":{"manual":false}})"
                          "\n"
                          R"({"clock":1800000100})"
                          "\n"
                          R"({"cmd":"refresh_charts","args":{"manual":false}})"
                          "\n"
                          R"({"clock":1800000300})"
                          "\n"
                          R"({"cmd":"refresh_charts","args":{"manual":false}})"
                          "\n")
          .second;
  // The text stops right before the value of `at`, the one part of the entry that differs between
  // the two searches.
  const std::string entry = R"({"acme/rocket":{"stars":31,"pushedAt":"2026-12-17T15:49:04Z","at":)";
  const std::string first = R"({"ok":{"entries":)" + entry +
                            R"(1800000000}},"checked":1800000000,"next":1800000065,"warning":""}})";
  // `first` is expected twice: the call at 100 seconds repeats the stored chart unchanged. The
  // call at 300 seconds searches again, which moves `at` and `checked` to 1800000300 and `next` to
  // 1800000365, again 65 seconds on.
  EXPECT_EQ(output, first + "\n" + R"({"ok":null})" + "\n" + first + "\n" + R"({"ok":null})" +
                        "\n" + R"({"ok":{"entries":)" + entry +
                        R"(1800000300}},"checked":1800000300,"next":1800000365,"warning":""}})" +
                        "\n");
}

}  // namespace
