/*
 * Runs charts::refresh against a fake GitHub search host and a library on disk, and checks which
 * requests go out, what is merged and what is stored. ChartRun joins catalog, host, clock and
 * storage: a test routes the search address, calls run(), then compares the answer with searches()
 * and stored(). The rules under test are the pause between runs, batches of 45 names with at most
 * nine batches a run, the order in which names are asked, and how a troubled answer ends a run
 * early while keeping what earlier batches brought.
 */
#include "monthly/charts_refresh.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fakes/answers.h"
#include "fakes/code_host_api.h"
#include "fakes/fake_host.h"
#include "fakes/gate.h"
#include "feed_fixture.h"
#include "project/http_client.h"
#include "store/fixtures/library.h"
#include "store/lock.h"
#include "text/unicode.h"

namespace {

using feedtest::start;
const std::string search = "https://api.github.com/search/repositories";

// Catalog apps "o<i>/r<i>" with the given star counts, in catalog order.
std::vector<json::Value> apps_with_stars(const std::vector<int>& stars) {
  // The index is part of the name, so a test can tell from "o7/r7" that the app stood eighth in
  // the catalog.
  std::vector<json::Value> apps;
  for (std::size_t i = 0; i < stars.size(); ++i) {
    json::Value one = fixtures::app("o" + std::to_string(i), "r" + std::to_string(i));
    one["stars"] = stars[i];
    apps.push_back(std::move(one));
  }
  return apps;
}

// Star counts fall by one from 100000, so there are no ties and star order equals catalog order.
// Tests that map a position to a batch rely on this.
std::vector<int> descending(int count) {
  std::vector<int> stars;
  for (int i = 0; i < count; ++i) stars.push_back(100000 - i);
  return stars;
}

// Search items for every catalog app, with fresh star counts.
std::vector<json::Value> items_for(std::size_t count, int stars = 7) {
  // The names are capitalised, "O0/R0" for the app "o0/r0", so each test using these items also
  // needs names to be matched without regard to case.
  std::vector<json::Value> items;
  for (std::size_t i = 0; i < count; ++i) {
    items.push_back(fakes::search_item("O" + std::to_string(i) + "/R" + std::to_string(i), stars));
  }
  return items;
}

// The repository names asked for by one search request, in order.
std::vector<std::string> asked(const fakes::Seen& seen) {
  httplib::Request parsed;
  const auto query = seen.target.substr(seen.target.find('?') + 1);
  // Decodes the form encoding, turning "+" into a space and "%3A" into a colon, so the loop below
  // can search for plain "repo:".
  httplib::detail::parse_query_text(query, parsed.params);
  std::vector<std::string> names;
  std::string q = parsed.get_param_value("q");
  // Each name runs from behind "repo:" to the next space. In "repo:o0/r0 fork:true" the match is
  // at 0 and the space at 10, so five characters from position 5 give "o0/r0". If no space
  // follows, end is npos, the rest of the text is taken and the next find ends the loop.
  for (std::size_t at = 0; (at = q.find("repo:", at)) != std::string::npos;) {
    const std::size_t end = q.find(' ', at);
    names.push_back(q.substr(at + 5, end - at - 5));
    at = end;
  }
  return names;
}

// The range is half open: names(0, 2) gives "o0/r0" and "o1/r1".
std::vector<std::string> names(std::size_t from, std::size_t to) {
  std::vector<std::string> out;
  for (std::size_t i = from; i < to; ++i) {
    out.push_back("o" + std::to_string(i) + "/r" + std::to_string(i));
  }
  return out;
}

// A chart refresh on a library whose catalog holds the given apps.
struct ChartRun : feedtest::Feed {
  explicit ChartRun(std::vector<json::Value> apps, net::NetConfig network = {})
      : Feed(data_with(std::move(apps)), std::move(network)) {}

  // Static because it runs in the constructor's initialiser list, before the Feed base exists.
  static fixtures::LibraryData data_with(std::vector<json::Value> apps) {
    fixtures::LibraryData data;
    data.main = fixtures::catalog_text(apps);
    return data;
  }
  Result<Charts> run(bool manual = true) {
    return charts::refresh({*client, *storage, endpoints, lock, clock}, manual);
  }
  // Holds the storage only while reading and does not check that the hold was granted, so it suits
  // a storage that can still be locked.
  Charts stored() {
    auto held = lock_storage(*storage);
    return Charts::cached((*held)->connection);
  }
  void store(const Charts& chart) {
    auto held = lock_storage(*storage);
    ASSERT_TRUE(Charts::save(chart, (*held)->connection).ok());
  }
  std::vector<fakes::Seen> searches() const { return requests_to("/search/repositories"); }
};

// Two limits decide whether a run starts. Before next nothing runs, by hand or not; after it, a
// manual run may start at once, while an automatic one waits until 300 seconds have passed since
// checked. Thus 299 seconds is "resting" and 300 is "due".
TEST(ChartsRefresh, CoolDownStatesAnswerTheStoredChartUnchanged) {
  struct Case {
    std::string state;
    std::int64_t checked, next;
    bool manual, runs;
  };
  const Case cases[] = {
      {"fresh", start - 10, start + 1, true, false},
      {"fresh", start - 10, start + 1, false, false},
      {"resting", start - 299, start, true, true},
      {"resting", start - 299, start, false, false},
      {"due", start - 300, start, true, true},
      {"due", start - 300, start, false, true},
      {"never run", 0, 0, false, true},
      // A damaged row cannot make the pause overflow: the latest possible run rests forever.
      {"checked at the limit", std::numeric_limits<std::int64_t>::max(), 0, false, false},
  };
  for (const Case& c : cases) {
    ChartRun run(apps_with_stars({5}));
    run.host.route(search, fakes::repository_search(items_for(1)));
    Charts before;
    // One star and an old date differ from what the host serves, so a renewed entry cannot be
    // mistaken for the stored one.
    before.entries["o0/r0"] = {1, "2020-01-01T00:00:00Z", c.checked};
    before.checked = c.checked;
    before.next = c.next;
    // A skipped run has to hand this warning back as it was, and a successful run has to clear it.
    before.warning = "GitHub 暂时限流，稍后自动重试";
    run.store(before);

    auto answer = run.run(c.manual);
    ASSERT_TRUE(answer.ok()) << answer.error();
    const std::string label = c.state + (c.manual ? " manual" : " automatic");
    if (!c.runs) {
      EXPECT_EQ(*answer, before) << label;
      EXPECT_TRUE(run.searches().empty()) << label;
      EXPECT_EQ(run.stored(), before) << label;
      continue;
    }
    EXPECT_EQ(run.searches().size(), 1u) << label;
    EXPECT_EQ(answer->entries.at("o0/r0"), (Stats{7, "2026-12-17T15:49:04Z", start})) << label;
    EXPECT_EQ(answer->checked, start) << label;
    // Without a rate-limit header the next run is allowed 65 seconds later, the smallest pause.
    EXPECT_EQ(answer->next, start + 65) << label;
    EXPECT_EQ(answer->warning, "") << label;
    EXPECT_EQ(run.stored(), *answer) << label;
  }
}

TEST(ChartsRefresh, AsksInBatchesOfFortyFiveInStarOrderTiesInCatalogOrder) {
  // Apps 0..99; apps 10 and 11 tie with 3 (catalog order among them: 3, 10, 11).
  std::vector<int> stars = descending(100);
  stars[10] = stars[3];
  stars[11] = stars[3];
  ChartRun run(apps_with_stars(stars));
  run.host.route(search, fakes::repository_search(items_for(100)));
  auto answer = run.run();
  ASSERT_TRUE(answer.ok()) << answer.error();

  std::vector<std::string> order = names(0, 100);
  // Builds the expected order 0 to 3, 10, 11, 4 to 9, 12 to 99. The two tied names are taken out
  // first; inserting them at 4 first would shift them from positions 10 and 11 to 12 and 13.
  order.erase(order.begin() + 10, order.begin() + 12);
  order.insert(order.begin() + 4, {"o10/r10", "o11/r11"});
  const auto seen = run.searches();
  // 100 names make batches of 45, 45 and 10.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(asked(seen[0]), std::vector<std::string>(order.begin(), order.begin() + 45));
  EXPECT_EQ(asked(seen[1]), std::vector<std::string>(order.begin() + 45, order.begin() + 90));
  EXPECT_EQ(asked(seen[2]), std::vector<std::string>(order.begin() + 90, order.end()));
  EXPECT_EQ(answer->entries.size(), 100u);
  EXPECT_EQ(answer->warning, "");
}

TEST(ChartsRefresh, ALargeCatalogIsCoveredOverTwoRunsNeverRecordedFirst) {
  // 460 names would need eleven batches, but a run stops after nine, so it covers 9 * 45 = 405
  // names and leaves 55 for later.
  ChartRun run(apps_with_stars(descending(460)));
  run.host.route(search, fakes::repository_search(items_for(460)));
  auto first = run.run();
  ASSERT_TRUE(first.ok()) << first.error();
  auto seen = run.searches();
  ASSERT_EQ(seen.size(), 9u);
  std::vector<std::string> all;
  for (const auto& one : seen) {
    for (auto& name : asked(one)) all.push_back(name);
  }
  EXPECT_EQ(all, names(0, 405));
  EXPECT_EQ(first->entries.size(), 405u);

  // Exactly 300 seconds after the first run, the earliest moment at which an automatic run is due.
  run.now = start + 300;
  auto second = run.run(false);
  ASSERT_TRUE(second.ok()) << second.error();
  seen = run.searches();
  ASSERT_EQ(seen.size(), 18u);
  all.clear();
  // The host's record keeps growing over both runs, so the second run's requests start at index 9.
  for (std::size_t i = 9; i < 18; ++i) {
    for (auto& name : asked(seen[i])) all.push_back(name);
  }
  // The 55 names without an entry go first. The remaining 405 - 55 = 350 places go to the recorded
  // names in star order, so 350 to 404 keep the time of the first run.
  std::vector<std::string> expected = names(405, 460);
  for (auto& name : names(0, 350)) expected.push_back(name);
  EXPECT_EQ(all, expected);
  EXPECT_EQ(second->entries.size(), 460u);
  EXPECT_EQ(second->entries.at("o459/r459").at, start + 300);
  EXPECT_EQ(second->entries.at("o404/r404").at, start);
}

TEST(ChartsRefresh, SendsTheQueryFormEncodedWithThePageSizeAndSort) {
  // Dots, dashes and underscores stay as they are in the query, while the colon and the slash are
  // escaped and spaces become "+".
  json::Value odd = fixtures::app("a.b-c", "d_e.f-g");
  ChartRun run(std::vector<json::Value>{odd});
  run.host.route(search, fakes::repository_search({fakes::search_item("A.B-C/D_E.F-G", 3)}));
  auto answer = run.run();
  ASSERT_TRUE(answer.ok()) << answer.error();
  const auto seen = run.searches();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target,
            "/search/repositories?q=repo%3Aa.b-c%2Fd_e.f-g+fork%3Atrue&per_page=100&sort=stars");
  EXPECT_EQ(answer->entries.at("a.b-c/d_e.f-g").stars, 3u);
}

// 135 apps make three full batches, and the trouble is put on the first or the second. A warning
// ends the run at once; the answers of earlier batches stay merged and are saved.
TEST(ChartsRefresh, EachOutcomeOnTheFirstAndAMiddleBatch) {
  const auto limited_until = [](const std::string& remaining) {
    return httplib::Headers{{"x-ratelimit-remaining", remaining},
                            {"x-ratelimit-reset", std::to_string(start + 5000)}};
  };
  struct Case {
    std::string name;
    fakes::Handler trouble;  // the answer of the troubled batch
    std::string warning;
    std::int64_t next;
    bool merged;  // the troubled batch's own items were merged
  };
  // The next time comes from the headers only when the answer counts as limited. Remaining "0"
  // still merges its own items, then stops the run until the reset; "00" does not count as
  // exhausted, so the run goes on and its reset header is ignored, giving start + 65.
  const Case cases[] = {
      {"403", fakes::answer(403, "{}", limited_until("0")), "GitHub 暂时限流，稍后自动重试",
       start + 5000, false},
      {"429 with retry-after", fakes::answer(429, "{}", {{"retry-after", "600"}}),
       "GitHub 暂时限流，稍后自动重试", start + 600, false},
      {"502", fakes::answer(502, "bad gateway"), "GitHub 暂时不可用（HTTP 502）", start + 65,
       false},
      {"bad JSON", fakes::answer(200, R"({"items":[)"), "无法读取星标数据", start + 65, false},
      {"no items", fakes::answer(200, R"({"total_count":0})"), "无法读取星标数据", start + 65,
       false},
      {"items not an array", fakes::answer(200, R"({"items":{}})"), "无法读取星标数据", start + 65,
       false},
      {"body cut off", fakes::cut_off(200, R"({"items":[)", 500), "无法读取星标数据", start + 65,
       false},
      {"remaining 0", fakes::repository_search(items_for(135), 200, limited_until("0")),
       "GitHub 暂时限流，稍后自动重试", start + 5000, true},
      {"remaining 00", fakes::repository_search(items_for(135), 200, limited_until("00")), "",
       start + 65, true},
  };
  for (const Case& c : cases) {
    for (const std::size_t troubled : {0u, 1u}) {
      const std::string label = c.name + (troubled == 0 ? " on the first" : " on the middle");
      ChartRun run(apps_with_stars(descending(135)));
      Charts before;
      // The time 5 marks an entry that no batch has renewed. Since all names have an entry, none
      // jumps the queue and the batches follow star order.
      for (auto& name : names(0, 135)) before.entries[name] = {1, "2020-01-01T00:00:00Z", 5};
      run.store(before);
      std::vector<fakes::Handler> turns;
      // With the trouble on the second batch, the first one must succeed so that there is
      // something to keep.
      if (troubled == 1) turns.push_back(fakes::repository_search(items_for(135)));
      turns.push_back(c.trouble);
      turns.push_back(fakes::repository_search(items_for(135)));
      run.host.route(search, fakes::in_turn(turns));

      auto answer = run.run();
      ASSERT_TRUE(answer.ok()) << label << ": " << answer.error();
      EXPECT_EQ(answer->warning, c.warning) << label;
      EXPECT_EQ(answer->checked, start) << label;
      EXPECT_EQ(answer->next, c.next) << label;
      const bool goes_on = c.warning.empty();
      // A run that stops has sent the troubled request and those before it: one for troubled 0,
      // two for troubled 1.
      EXPECT_EQ(run.searches().size(), goes_on ? 3u : troubled + 1) << label;
      for (std::size_t i = 0; i < 135; ++i) {
        // Index 44 belongs to batch 0, 45 to batch 1 and 134 to batch 2.
        const std::size_t batch = i / 45;
        const bool renewed =
            batch < troubled || (batch == troubled && c.merged) || (batch > troubled && goes_on);
        EXPECT_EQ(answer->entries.at(names(i, i + 1)[0]).at, renewed ? start : 5)
            << label << " " << i;
      }
      EXPECT_EQ(run.stored(), *answer) << label;
    }
  }
}

TEST(ChartsRefresh, NoResponseKeepsWhatCameBefore) {
  {
    // Having no connection is not an error for the caller: the answer is ok, carries a warning and
    // still sets checked, so the pause applies here too.
    ChartRun run(apps_with_stars({5, 4}), feedtest::offline());
    auto answer = run.run();
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(answer->warning, "网络未连接，保留上次数据");
    EXPECT_EQ(answer->checked, start);
    EXPECT_EQ(answer->next, start + 65);
    EXPECT_TRUE(answer->entries.empty());
  }
  {
    ChartRun run(apps_with_stars(descending(60)));
    run.host.route(search,
                   fakes::in_turn({fakes::repository_search(items_for(60)), run.host.silent()}));
    auto answer = run.run();  // the second request runs into the 15-second time-out
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(answer->warning, "网络未连接，保留上次数据");
    // Of the 60 apps, the 45 of the first batch were merged before the second request failed, and
    // they are saved.
    EXPECT_EQ(answer->entries.size(), 45u);
    EXPECT_EQ(run.stored(), *answer);
  }
}

TEST(ChartsRefresh, AnExhaustedLimitWarnsOnlyWhenNamesAreLeftInTheWholeList) {
  const httplib::Headers exhausted = {{"x-ratelimit-remaining", "0"},
                                      {"x-ratelimit-reset", std::to_string(start + 4000)}};
  struct Case {
    std::size_t apps;
    std::string warning;
  };
  // 406 names: the ninth batch is the run's last, but one name is left for the next run.
  for (const Case& c : {Case{406, "GitHub 暂时限流，稍后自动重试"}, Case{405, ""}, Case{10, ""}}) {
    ChartRun run(apps_with_stars(descending(static_cast<int>(c.apps))));
    // Rounds up and caps at nine: 406 gives 450 / 45 = 10, so 9; 405 gives 449 / 45 = 9; 10 gives
    // 54 / 45 = 1.
    const std::size_t batches = std::min<std::size_t>(9, (c.apps + 44) / 45);
    // Only the last answer reports the exhausted limit; for 10 apps there is no plain answer
    // before it.
    std::vector<fakes::Handler> turns(batches - 1, fakes::repository_search(items_for(c.apps)));
    turns.push_back(fakes::repository_search(items_for(c.apps), 200, exhausted));
    run.host.route(search, fakes::in_turn(turns));
    auto answer = run.run();
    ASSERT_TRUE(answer.ok()) << answer.error();
    EXPECT_EQ(run.searches().size(), batches) << c.apps;
    EXPECT_EQ(answer->warning, c.warning) << c.apps;
    // The reset time counts even where no warning is due, because the next run would meet the same
    // limit.
    EXPECT_EQ(answer->next, start + 4000) << c.apps;
  }
}

TEST(ChartsRefresh, AnAppGoneFromTheCatalogLosesItsEntryOnlyPastTheCoolDown) {
  ChartRun run(apps_with_stars({5, 4}));
  run.host.route(search, fakes::repository_search(items_for(2)));
  ASSERT_TRUE(run.run().ok());
  {
    // The hold lives in its own block so that the storage is free again before run() needs it.
    auto held = lock_storage(*run.storage);
    (*held)->catalog().apps.pop_back();
  }
  // The first run set next to start + 65, so even a manual run is refused here and the entry of
  // the removed app survives.
  run.now = start + 10;  // fresh: nothing changes
  auto stopped = run.run();
  ASSERT_TRUE(stopped.ok());
  EXPECT_EQ(stopped->entries.size(), 2u);
  EXPECT_EQ(run.stored().entries.size(), 2u);

  // Past start + 65 but less than 300 seconds after the first run, so only a manual run may start;
  // it drops the entry whose app is gone.
  run.now = start + 100;  // resting, and asked by hand
  auto ran = run.run();
  ASSERT_TRUE(ran.ok());
  EXPECT_EQ(ran->entries.size(), 1u);
  EXPECT_TRUE(ran->entries.contains("o0/r0"));
  EXPECT_EQ(run.stored(), *ran);
}

TEST(ChartsRefresh, AnEmptyCatalogAsksNothingAndSaysSo) {
  ChartRun run(apps_with_stars({5}));
  {
    auto held = lock_storage(*run.storage);
    (*held)->catalog().apps.clear();
  }
  // The library has no stored chart, so checked is 0 and even an automatic run is due.
  auto answer = run.run(false);
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_TRUE(run.searches().empty());
  EXPECT_TRUE(answer->entries.empty());
  EXPECT_EQ(answer->checked, start);
  EXPECT_EQ(answer->next, start + 65);
  EXPECT_EQ(answer->warning, "暂未取得新的星标数据");
}

TEST(ChartsRefresh, AFailingSaveAnswersTheDatabaseTextAndKeepsTheRow) {
  ChartRun run(apps_with_stars({5}));
  run.host.route(search, fakes::repository_search(items_for(1)));
  Charts before;
  before.warning = "old";
  run.store(before);
  {
    auto held = lock_storage(*run.storage);
    // Created after store(), which must still write the row. The condition on id 2 limits the
    // refusal to the chart row.
    fixtures::run(**held,
                  "CREATE TRIGGER no_charts BEFORE INSERT ON cache WHEN NEW.id=2 "
                  "BEGIN SELECT RAISE(ABORT,'charts refused'); END;");
  }
  auto answer = run.run();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.error(), "charts refused");
  EXPECT_EQ(run.stored(), before);

  // This step comes last because stored() could not read the row from a poisoned storage.
  run.storage->poison();
  auto poisoned = run.run();
  ASSERT_FALSE(poisoned.ok());
  EXPECT_EQ(poisoned.error(), "数据暂时不可用");
}

TEST(ChartsRefresh, TwoRunsAtOnceSendOneSetOfRequests) {
  ChartRun run(apps_with_stars(descending(50)));
  fakes::Gate gate;
  run.host.route(search, gate.hold(fakes::repository_search(items_for(50))));
  auto first = std::async(std::launch::async, [&] { return run.run(false); });
  // Waits until the first run is inside its request, and so holds the lock, before the second one
  // starts.
  ASSERT_TRUE(gate.wait_for(1));
  auto second = std::async(std::launch::async, [&] { return run.run(false); });
  while (run.lock.waiters() != 1) std::this_thread::yield();
  // Opened only once the second run is waiting for the lock. It then finds a chart checked at this
  // very time and answers it without a request.
  gate.open();
  auto one = first.get();
  auto two = second.get();
  ASSERT_TRUE(one.ok() && two.ok());
  // 50 names need two batches, so two requests are the work of a single run.
  EXPECT_EQ(run.searches().size(), 2u);
  EXPECT_EQ(*one, *two);
  EXPECT_EQ(one->entries.size(), 50u);
}

}  // namespace
