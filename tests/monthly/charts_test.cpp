/*
 * Tests the Charts type without any network: reading and writing its JSON form, keeping it in
 * cache row 2, merging search items into it, and working out when the next request is allowed.
 * Reading is strict, so one faulty entry makes the whole chart unreadable and Charts::cached then
 * gives an empty one. Merging is lenient, so a malformed item is passed over and the others still
 * count.
 */
#include "monthly/charts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "store/fixtures/library.h"

namespace {

const std::string good_entry = R"({"stars":5,"pushedAt":"2026-12-17T15:49:04Z","at":900})";

// Both parts are spliced in as raw text, so a test can repeat a key or break the syntax, which a
// JSON writer would not allow. The second part must not be empty or start with a comma, because
// the comma is added here.
std::string chart_with(const std::string& entries, const std::string& rest) {
  return R"({"entries":{)" + entries + "}," + rest + "}";
}

// Whole numbers are required, but not sensible ones: an entry with an empty date and the time -5
// is still read.
TEST(ChartsRead, ReadsTheStoredFormAndRefusesAnyFault) {
  const std::string rest = R"("checked":900,"next":965,"warning":"w")";
  auto good = charts::read(chart_with(R"("a/b":)" + good_entry, rest));
  ASSERT_TRUE(good.ok()) << good.error();
  EXPECT_EQ(good->entries.at("a/b"), (Stats{5, "2026-12-17T15:49:04Z", 900}));
  EXPECT_EQ(good->checked, 900);
  EXPECT_EQ(good->next, 965);
  EXPECT_EQ(good->warning, "w");
  // Unknown keys are skipped.
  EXPECT_TRUE(charts::read(chart_with(R"("a/b":{"x":1,"stars":0,"pushedAt":"","at":-5})",
                                      rest + R"(,"extra":[1])"))
                  .ok());

  // Each text has one fault: a missing key, a wrong type, a repeated key at any level, or
  // something after the end. Numbers written 9.0 or 1e3 are refused although their values are
  // whole, and 18446744073709551615 does not fit the signed checked time.
  const std::string unreadable[] = {
      R"({"checked":900,"next":965,"warning":""})",
      R"({"entries":{},"next":965,"warning":""})",
      R"({"entries":{},"checked":900,"warning":""})",
      R"({"entries":{},"checked":900,"next":965})",
      R"({"entries":[],"checked":900,"next":965,"warning":""})",
      R"({"entries":{},"checked":9.0,"next":965,"warning":""})",
      R"({"entries":{},"checked":900,"next":1e3,"warning":""})",
      R"({"entries":{},"checked":900,"next":965,"warning":null})",
      R"({"entries":{},"checked":18446744073709551615,"next":965,"warning":""})",
      R"({"entries":{},"checked":1,"checked":2,"next":965,"warning":""})",
      chart_with(R"("a/b":{"pushedAt":"x","at":1})", rest),
      chart_with(R"("a/b":{"stars":1,"at":1})", rest),
      chart_with(R"("a/b":{"stars":1,"pushedAt":"x"})", rest),
      chart_with(R"("a/b":{"stars":-1,"pushedAt":"x","at":1})", rest),
      chart_with(R"("a/b":{"stars":12.5,"pushedAt":"x","at":1})", rest),
      chart_with(R"("a/b":{"stars":1e3,"pushedAt":"x","at":1})", rest),
      chart_with(R"("a/b":{"stars":1,"pushedAt":7,"at":1})", rest),
      chart_with(R"("a/b":{"stars":1,"pushedAt":"x","at":"1"})", rest),
      chart_with(R"("a/b":{"stars":1,"stars":2,"pushedAt":"x","at":1})", rest),
      chart_with(R"("a/b":)" + good_entry + R"(,"a/b":)" + good_entry, rest),
      chart_with(R"("a/b":[])", rest),
      "[]",
      "",
      chart_with("", rest) + " x",
  };
  // Prints the text on failure, since the list has no labels.
  for (const std::string& text : unreadable) {
    EXPECT_FALSE(charts::read(text).ok()) << text;
  }
}

TEST(ChartsStore, AnUnreadableRowGivesTheEmptyChartAndSaveWritesCompactSortedJson) {
  fixtures::Library library;
  Storage storage = library.open();
  EXPECT_EQ(json::write(charts::to_json(Charts::cached(storage.connection))),
            R"({"entries":{},"checked":0,"next":0,"warning":""})");

  // The row exists but lacks three keys. The result is the empty chart, not one filled in with
  // what could be read.
  fixtures::run(storage, R"(INSERT INTO cache(id,payload) VALUES(2,'{"entries":{}}'))");
  EXPECT_EQ(Charts::cached(storage.connection), Charts{});

  Charts chart;
  // Added before "a/a" so that the output has to be sorted by name and cannot just follow the
  // order of insertion.
  chart.entries["z/z"] = {1, "2026-01-01T00:00:00Z", 7};
  // The largest unsigned 64-bit value must survive writing and reading unchanged, so stars cannot
  // pass through a signed or floating type.
  chart.entries["a/a"] = {18446744073709551615ULL, "2026-01-01T00:00:00+08:00", 7};
  chart.checked = 7;
  chart.next = 72;
  chart.warning = "暂未取得新的星标数据";
  ASSERT_TRUE(Charts::save(chart, storage.connection).ok());
  auto statement = storage.connection.prepare("SELECT payload FROM cache WHERE id=2");
  ASSERT_TRUE(statement.ok());
  ASSERT_TRUE(*statement->step());
  // Compares the exact text, which fixes the order of the keys, the absence of spaces and the
  // unescaped Chinese characters.
  EXPECT_EQ(
      *statement->text(0),
      R"({"entries":{"a/a":{"stars":18446744073709551615,"pushedAt":"2026-01-01T00:00:00+08:00","at":7},)"
      R"("z/z":{"stars":1,"pushedAt":"2026-01-01T00:00:00Z","at":7}},"checked":7,"next":72,)"
      R"("warning":"暂未取得新的星标数据"})");
  EXPECT_EQ(Charts::cached(storage.connection), chart);
}

TEST(ChartsUpdate, KeepsWellFormedItemsOfTheBatchOnly) {
  const Stats old{1, "2020-01-01T00:00:00Z", 100};
  // Names are in lower case here; an item counts only if its full name, compared without regard to
  // case, is in this list.
  const std::vector<std::string> batch = {"owner/repo", "other/one", "kept/one"};
  struct Case {
    std::string name;
    std::string items;
    std::map<std::string, Stats> entries;
  };
  const std::string pushed = R"("pushed_at":"2026-12-17T15:49:04Z")";
  // What remains when no item is accepted. "kept/one" is in the batch but in none of the items,
  // which shows that a name left out of an answer keeps its old entry.
  const std::map<std::string, Stats> unchanged = {{"owner/repo", old}, {"kept/one", old}};
  // An item needs a name from the batch, a whole star count of zero or more, and a date with time
  // and offset. An accepted date is stored as it was written, so "+08:00" and the fraction stay.
  // When a name comes twice, the later item replaces the earlier.
  const Case cases[] = {
      {"capitalised name",
       R"([{"full_name":"Owner/Repo","stargazers_count":7,)" + pushed + "}]",
       {{"owner/repo", {7, "2026-12-17T15:49:04Z", 900}}, {"kept/one", old}}},
      {"outside the batch", R"([{"full_name":"owner/repo2","stargazers_count":7,)" + pushed + "}]",
       unchanged},
      {"date alone",
       R"([{"full_name":"owner/repo","stargazers_count":7,"pushed_at":"2026-12-17"}])", unchanged},
      {"no offset",
       R"([{"full_name":"owner/repo","stargazers_count":7,"pushed_at":"2026-12-17T15:49:04"}])",
       unchanged},
      {"offset and fraction",
       R"([{"full_name":"owner/repo","stargazers_count":7,"pushed_at":"2026-12-17T23:49:04.5+08:00"}])",
       {{"owner/repo", {7, "2026-12-17T23:49:04.5+08:00", 900}}, {"kept/one", old}}},
      {"null date", R"([{"full_name":"owner/repo","stargazers_count":7,"pushed_at":null}])",
       unchanged},
      {"float stars", R"([{"full_name":"owner/repo","stargazers_count":12.5,)" + pushed + "}]",
       unchanged},
      {"negative stars", R"([{"full_name":"owner/repo","stargazers_count":-3,)" + pushed + "}]",
       unchanged},
      {"stars as text", R"([{"full_name":"owner/repo","stargazers_count":"7",)" + pushed + "}]",
       unchanged},
      {"name missing", R"([{"stargazers_count":7,)" + pushed + "}]", unchanged},
      {"not an object", R"([7,null,"owner/repo"])", unchanged},
      {"twice, the later wins",
       R"([{"full_name":"owner/repo","stargazers_count":7,)" + pushed +
           R"(},{"full_name":"OWNER/REPO","stargazers_count":8,)" + pushed + "}]",
       {{"owner/repo", {8, "2026-12-17T15:49:04Z", 900}}, {"kept/one", old}}},
      {"a new one beside a malformed one",
       R"([{"full_name":"other/one","stargazers_count":0,)" + pushed +
           R"(},{"full_name":"owner/repo","stargazers_count":-1,)" + pushed + "}]",
       {{"owner/repo", old}, {"other/one", {0, "2026-12-17T15:49:04Z", 900}}, {"kept/one", old}}},
  };
  for (const Case& c : cases) {
    Charts chart;
    chart.entries = unchanged;
    auto items = json::parse(c.items);
    ASSERT_TRUE(items.ok()) << c.name;
    // The last argument becomes the time of the renewed entries, 900, while untouched ones keep
    // 100.
    chart.update(*items, batch, 900);
    EXPECT_EQ(chart.entries, c.entries) << c.name;
  }
}

// The reset header is a point in time and retry-after a span counted from now; the latest of both
// and now + 65 wins. With now 900, reset 950 and a span of 30 give 950 and 930, both below 965, so
// the answer is 965.
TEST(ChartsResetAt, TakesTheLaterLimitAndNeverLessThanSixtyFiveSeconds) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  struct Case {
    net::Headers headers;
    std::int64_t now;
    std::int64_t at;
  };
  // A value that is not a plain whole number counts as absent: spaces, fractions, hexadecimal and
  // full-width digits are refused, but a leading sign is allowed. Header names match in any case.
  // A sum past the 64-bit range stops at the maximum, as with 900 plus the largest value.
  const Case cases[] = {
      {{{"x-ratelimit-reset", "950"}, {"retry-after", "30"}}, 900, 965},
      {{{"X-RateLimit-Reset", "2000"}}, 900, 2000},
      {{{"Retry-After", "120"}}, 900, 1020},
      {{}, 900, 965},
      {{{"retry-after", "1.5"}}, 900, 965},
      {{{"retry-after", "+200"}}, 900, 1100},
      {{{"retry-after", "-200"}, {"x-ratelimit-reset", "-5"}}, 900, 965},
      {{{"retry-after", " 200"}}, 900, 965},
      {{{"retry-after", "200 "}}, 900, 965},
      {{{"retry-after", "2\t00"}}, 900, 965},
      {{{"retry-after", "+"}}, 900, 965},
      {{{"retry-after", ""}}, 900, 965},
      {{{"retry-after", "２００"}}, 900, 965},
      {{{"retry-after", "0x100"}}, 900, 965},
      {{{"retry-after", "300"}, {"retry-after", "5000"}}, 900, 1200},  // the first value counts
      {{{"x-ratelimit-reset", "9223372036854775807"}}, 900, max},
      {{{"x-ratelimit-reset", "9223372036854775808"}}, 900, 965},
      {{{"retry-after", "9223372036854775807"}}, 900, max},
      {{{"retry-after", "-9223372036854775808"}}, 900, 965},
      {{{"retry-after", "-9223372036854775809"}}, 900, 965},
      {{}, max - 10, max},
      {{{"retry-after", "-1"}}, min + 1, 0},  // an absent reset counts as 0
  };
  for (const Case& c : cases) {
    // Lists the headers and the time for the failure message, as the cases have no names.
    std::string described;
    for (const auto& header : c.headers) described += header.name + "=" + header.value + " ";
    EXPECT_EQ(charts::reset_at(c.headers, c.now), c.at) << described << c.now;
  }
}

}  // namespace
