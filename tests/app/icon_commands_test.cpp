// The icon commands through the command table: the cache in the library and the searches
// against the loopback fakes.

#include <gtest/gtest.h>

#include <string>

#include "fakes/fake_host.h"
#include "fixture.h"
#include "monthly/icons/thumbnail.h"
#include "store/fixtures/library.h"
#include "store/lock.h"
#include "text/base64.h"

namespace {

// Names of the built-in monthly list.
const std::vector<std::string> listed = {"da-luce/astroterm",   "wireshark/wireshark",
                                         "MoFeng2223/BrimDeck", "JiaFeiMiao-K-Cat/DiscImageStudio",
                                         "mg-chao/snow-shot",   "Ciao1019/ArcMD",
                                         "hanxi/cups-web",      "TwiN/gatus",
                                         "t8y2/motty"};

const std::string drawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                            R"(<rect width="32" height="32" fill="#ff0000"/></svg>)";

class IconCommands : public ::testing::Test {
 protected:
  // The fake comes before `core` because the core is built from its network configuration; it is
  // also destroyed after it, so it outlives the core that sends requests to it.
  fakes::FakeHost https;
  apptest::Core core{"0", https.net_config()};

  // A repository whose README links a drawing that makes an icon.
  void with_icon(const std::string& repo) {
    // The README links `logo.svg` by a relative path, so the drawing has to be routed under the
    // same root.
    const std::string raw = "https://raw.githubusercontent.com/" + repo + "/HEAD/";
    https.route(raw + "README.md", [](const httplib::Request&, httplib::Response& r) {
      r.set_content("![logo](logo.svg)", "text/plain");
    });
    https.route(raw + "logo.svg", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(drawing, "image/svg+xml");
    });
  }
  // A repository whose complete tree holds no picture.
  void without_icon(const std::string& repo) {
    // `truncated` is false on purpose: only a complete tree proves that there is no picture, and
    // that is what lets the absence be stored. The README is not routed and gets a 404.
    https.route("https://api.github.com/repos/" + repo + "/git/trees/HEAD",
                [](const httplib::Request&, httplib::Response& r) {
                  r.set_content(R"({"tree":[{"path":"a.c","mode":"100644","size":3}],)"
                                R"("truncated":false})",
                                "application/json");
                });
  }
  // The README is asked for once in a search, so this count tells how many searches were made for
  // the repository.
  std::size_t readme_requests(const std::string& repo) const {
    std::size_t count = 0;
    for (const auto& seen : https.requests()) {
      count += seen.target == "/" + repo + "/HEAD/README.md" ? 1 : 0;
    }
    return count;
  }
  void sql(const std::string& statement) {
    // The storage lock is given back when the helper returns, so the command that a test runs next
    // can take it.
    auto storage = lock_storage(core.services->storage);
    fixtures::run(**storage, statement);
  }
  std::int64_t integer(const std::string& query) {
    auto storage = lock_storage(core.services->storage);
    return fixtures::integer(**storage, query);
  }
  std::string args(const std::vector<std::string>& repos) {
    return json::write(json::Value{{"repos", repos}});
  }
  // The expectation uses the same thumbnail code as the core, so these tests check how an icon is
  // found, stored and sent, not how its picture is encoded.
  std::string expected_icon() const {
    return text::base64(monthly::icons::thumbnail(drawing).value());
  }
};

TEST_F(IconCommands, MonthlyIconsChecksItsRequest) {
  EXPECT_EQ(core.run("monthly_icons", args({})), "{}");
  // `listed` has nine names, one more than a call may ask for; eight are accepted further down.
  EXPECT_EQ(core.run("monthly_icons", args(listed)), "error: 月刊图标请求无效");
  EXPECT_EQ(core.run("monthly_icons", args({"not a name"})), "error: 月刊图标请求无效");
  EXPECT_EQ(core.run("monthly_icons", args({".hidden/x"})), "error: 月刊图标请求无效");
  // The list is matched by exact case: `TwiN/gatus` is in it, `TWIN/gatus` is not. A well-formed
  // name outside the list gets another sentence than a malformed one.
  EXPECT_EQ(core.run("monthly_icons", args({"TWIN/gatus"})), "error: 月刊未收录该仓库");
  EXPECT_EQ(core.run("monthly_icons", args({"someone/else"})), "error: 月刊未收录该仓库");
  EXPECT_TRUE(https.requests().empty());

  // Eight listed names are searched; the ones without a picture have no key.
  with_icon("TwiN/gatus");
  // `TwiN/gatus` is the eighth name, so it is the last one inside this range.
  const std::vector<std::string> eight(listed.begin(), listed.begin() + 8);
  const auto answer = core.run_json("monthly_icons", args(eight));
  EXPECT_EQ(answer, (json::Value{{"TwiN/gatus", expected_icon()}}));
  // The seven other searches met only 404 answers, and those leave no row.
  EXPECT_EQ(integer("SELECT count(*) FROM project_icons"), 1);
}

TEST_F(IconCommands, NamesListedTwiceAreSearchedOnce) {
  with_icon("TwiN/gatus");
  const auto answer = core.run_json("monthly_icons", args({"TwiN/gatus", "TwiN/gatus"}));
  EXPECT_EQ(answer.size(), 1u);
  EXPECT_EQ(readme_requests("TwiN/gatus"), 1u);
  // Stored: the next call answers from the library.
  EXPECT_EQ(core.run_json("monthly_icons", args({"TwiN/gatus"})), answer);
  EXPECT_EQ(readme_requests("TwiN/gatus"), 1u);
}

TEST_F(IconCommands, KnownAbsentRowsCountForADay) {
  without_icon("acme/none");
  EXPECT_EQ(core.run("public_icon", R"({"repo":"acme/none","cached":false})"), "null");
  // A known absence is stored as a row with an empty picture, which sets it apart from a
  // repository that was never settled.
  EXPECT_EQ(integer("SELECT length(webp) FROM project_icons WHERE repo='acme/none'"), 0);
  EXPECT_EQ(readme_requests("acme/none"), 1u);

  // The row is aged in place with SQLite's clock, not with `core.wall`. At 23 hours the absence
  // still holds and no search is made; at 25 hours, below, it has run out.
  sql("UPDATE project_icons SET checked=unixepoch()-23*3600");
  EXPECT_EQ(core.run("public_icon", R"({"repo":"acme/none","cached":false})"), "null");
  EXPECT_EQ(readme_requests("acme/none"), 1u);

  sql("UPDATE project_icons SET checked=unixepoch()-25*3600");
  EXPECT_EQ(core.run("public_icon", R"({"repo":"acme/none","cached":false})"), "null");
  EXPECT_EQ(readme_requests("acme/none"), 2u);
  // The second search also renewed the time of the check, so the absence counts for another day.
  EXPECT_GT(integer("SELECT checked FROM project_icons"), integer("SELECT unixepoch()-60"));
}

TEST_F(IconCommands, NothingFoundLeavesNoRow) {
  // Every request of the search gets 404: no outcome, no row, and the next call searches again.
  EXPECT_EQ(core.run("public_icon", R"({"repo":"acme/gone","cached":false})"), "null");
  EXPECT_EQ(integer("SELECT count(*) FROM project_icons"), 0);
  EXPECT_EQ(core.run("public_icon", R"({"repo":"acme/gone","cached":false})"), "null");
  EXPECT_EQ(readme_requests("acme/gone"), 2u);
}

TEST_F(IconCommands, PublicIconFromTheCache) {
  // With `cached` true, a missing row answers null without a search.
  EXPECT_EQ(core.run("public_icon", R"({"repo":"acme/site","cached":true})"), "null");
  EXPECT_TRUE(https.requests().empty());

  // Stored under another letter case years ago, answered under the asked spelling.
  sql("INSERT INTO project_icons(repo,webp,checked) VALUES('Acme/Site',x'0102ff',1)");
  // The row's check time is one second into 1970, and still it answers: the one-day limit for
  // absences does not apply to a stored picture, not even with `cached` false in the next call.
  EXPECT_EQ(core.run("public_icon", R"({"repo":"acme/site","cached":true})"),
            "\"" + text::base64("\x01\x02\xff") + "\"");
  // The bytes 01 02 ff split into the six-bit groups 0, 16, 11 and 63, which are the letters A, Q,
  // L and /.
  EXPECT_EQ(core.run("public_icon", R"({"repo":"ACME/SITE","cached":false})"), "\"AQL/\"");
  EXPECT_TRUE(https.requests().empty());

  EXPECT_EQ(core.run("public_icon", R"({"repo":"acme","cached":true})"),
            "error: 请输入 GitHub 仓库地址或 作者/仓库名");
}

TEST_F(IconCommands, AFailingWriteEndsTheCall) {
  with_icon("TwiN/gatus");
  with_icon("hanxi/cups-web");
  // This icon is stored beforehand, so in the failing call only `hanxi/cups-web` still needs a
  // write.
  ASSERT_EQ(core.run_json("monthly_icons", args({"TwiN/gatus"})).size(), 1u);
  // The trigger refuses the insert of one repository only, and its message comes back as the
  // command's whole error.
  sql("CREATE TRIGGER refuse BEFORE INSERT ON project_icons WHEN NEW.repo='hanxi/cups-web' "
      "BEGIN SELECT RAISE(ABORT,'icon refused'); END");
  // One failed write costs the whole answer: the icon of `TwiN/gatus` is available but is not sent
  // on its own.
  EXPECT_EQ(core.run("monthly_icons", args({"TwiN/gatus", "hanxi/cups-web"})),
            "error: icon refused");
  EXPECT_EQ(integer("SELECT count(*) FROM project_icons WHERE repo='hanxi/cups-web'"), 0);
  EXPECT_EQ(integer("SELECT count(*) FROM project_icons WHERE repo='TwiN/gatus'"), 1);

  sql("DROP TRIGGER refuse");
  // The failure left nothing behind that blocks a retry: the same request now answers both icons.
  EXPECT_EQ(core.run_json("monthly_icons", args({"TwiN/gatus", "hanxi/cups-web"})).size(), 2u);
}

}  // namespace
