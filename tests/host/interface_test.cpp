// The interface end to end: the real window (tavelo-e2e) on the program's own built-in data,
// driven through WebKitWebDriver, with the outside hosts served by the loopback fakes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "json/strict.h"
#include "project/resolve_fixture.h"
#include "store/fixtures/catalog_apps.h"
#include "support/bundles.h"
#include "support/fake_homebrew.h"
#include "support/fake_program.h"
#include "support/files.h"
#include "view_fixture.h"

namespace {

using hosttest::Json;
using hosttest::wait_for;

// The tests give these two addresses to the fake host, which then answers the catalog sync and the
// repository search.
const std::string catalog_file =
    "https://raw.githubusercontent.com/tavelo-service/catalog/main/apps/web/data/catalog.json";
const std::string repository_search = "https://api.github.com/search/repositories";

// Makes one entry of a repository search answer as JSON text. Callers place it inside an "items"
// array themselves, so the brackets, the commas between entries and the total count are theirs to
// keep right.
std::string repository(const std::string& full_name, const std::string& description) {
  return Json{{"full_name", full_name},
              {"description", description},
              {"language", "Swift"},
              {"stargazers_count", 1200},
              {"topics", Json::array({"clipboard"})},
              {"pushed_at", "2026-11-01T00:00:00Z"},
              {"archived", false}}
      .dump();
}

// The fixture for the window on its built-in data. It adds the catalog repository and a ready
// folder choice to the configuration, so that no native chooser has to be operated. Tests open a
// session, drive the page through it and end it; those about stored data end it with the library
// path and open a second one on the same data.
class Interface : public hosttest::Views {
 protected:
  void configure(Json& config) override {
    const std::filesystem::path folder = home_.path();
    config["endpoints"] = {{"catalog_repository", "tavelo-service/catalog"}};
    // The download folder test expects exactly this path after it presses the change button, and
    // the folder exists before the program starts.
    config["picked"] = (folder / "Picked").string();
    std::filesystem::create_directories(folder / "Picked");
  }

  std::filesystem::path library() const { return data_ / "library.db"; }
};

TEST_F(Interface, APinyinQueryReachesTheSearchPage) {
  // An empty answer from the code host leaves the result page to the local catalog, so the tiles
  // checked below are local matches.
  https_.route(repository_search, fakes::answer(200, R"({"total_count":0,"items":[]})"));
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  // The initials of the category label 系统工具.
  ASSERT_TRUE(type(session, "input[type=search]", "xtgj"));
  EXPECT_TRUE(
      shows(session, "document.querySelector('.page-title')?.firstChild?.textContent", "搜索结果"));
  EXPECT_TRUE(shows(session,
                    "[...document.querySelectorAll('.app-tile .tile-meta')].slice(0, 5)"
                    ".every((meta) => meta.textContent.startsWith('系统工具'))",
                    true));
  // every() holds for an empty list too, so the check above would pass with no tiles at all; this
  // one makes sure there are some.
  EXPECT_TRUE(evaluate(session, "document.querySelectorAll('.app-tile').length").get<int>() > 0);
  end_session(session);
}

TEST_F(Interface, APastedAddressOpensItsRouteAndItsHistorySurvivesARestart) {
  std::string session = open();
  ASSERT_FALSE(session.empty());
  // The last character is WebDriver's code for the Enter key, which submits the address. Only
  // owner and name are kept of it: the trailing "issues" part appears neither in the route nor in
  // the search field.
  ASSERT_TRUE(type(session, "input[type=search]", "https://github.com/some/tool/issues\uE007"));
  EXPECT_TRUE(shows(session, "location.hash", "#/repo/some/tool"));
  EXPECT_EQ(evaluate(session, "document.querySelector('input[type=search]').value"), "some/tool");
  end_session(session, library());

  session = open();
  ASSERT_FALSE(session.empty());
  // The new window has had nothing typed into it, so the entry that a click into the field brings
  // up can only come from stored history.
  ASSERT_TRUE(click(session, "input[type=search]"));
  EXPECT_TRUE(shows(session,
                    "document.querySelector('[role=group][aria-labelledby=search-history-head] "
                    "[role=option]')?.textContent",
                    "some/tool"));
  end_session(session);
}

TEST_F(Interface, SyncTellsACurrentCatalogAndKeepsItWhenTheSyncFails) {
  // Serves the source tree's own catalog file, so the sync finds nothing newer and reports the
  // catalog as current.
  https_.route(catalog_file,
               fakes::answer(200, testkit::read_file(std::filesystem::path(TAVELO_SOURCE_DIR) /
                                                     "data" / "catalog.json")));
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  // The scan that ends each sync may show its own toast right after the sync's.
  script(session, R"JS(
    window.__toasts = [];
    new MutationObserver(() => {
      const text = document.querySelector('.toast')?.textContent;
      if (text) window.__toasts.push(text);
    }).observe(document.body, { subtree: true, childList: true, characterData: true });
    arguments[0](true);
  )JS");
  // Looks in the record of all toasts seen rather than at the one on screen, since a later toast
  // may already have replaced it. The text goes through Json so that it arrives as a quoted script
  // literal. The record is not emptied between the two syncs; their texts differ, so the first
  // cannot stand in for the second.
  const auto told = [&](const std::string& text) {
    return shows(session, "window.__toasts.includes(" + Json(text).dump() + ")", true);
  };
  // The expression reads the button's disabled property, so despite the variable's name the value
  // false means that the button can be pressed.
  const std::string enabled = "document.querySelector(\"button[aria-label='同步目录']\").disabled";
  // The button waits for the scan at start.
  ASSERT_TRUE(shows(session, enabled, false));
  ASSERT_TRUE(click(session, "button[aria-label='同步目录']"));
  EXPECT_TRUE(told("应用目录已是最新"));

  // Replaces the good answer for the same address, so the second sync meets a server error. The
  // button is awaited again because the first sync may still hold it.
  https_.route(catalog_file, fakes::answer(500));
  ASSERT_TRUE(shows(session, enabled, false));
  ASSERT_TRUE(click(session, "button[aria-label='同步目录']"));
  EXPECT_TRUE(told("同步失败，继续使用本地目录。服务暂不可用（HTTP 500）"));
  // The failed sync must leave the local list in place, not an empty page.
  EXPECT_TRUE(evaluate(session, "document.querySelectorAll('.app-tile').length").get<int>() > 0);
  end_session(session);
}

TEST_F(Interface, AFavouriteSurvivesARestart) {
  std::string session = open();
  ASSERT_FALSE(session.empty());
  // The title is read before the click because the toast names the application. The test favours
  // whichever tile comes first, so it does not depend on a particular catalog entry.
  const Json title =
      evaluate(session, "document.querySelector('.app-tile .tile-title').textContent");
  ASSERT_TRUE(title.is_string());
  ASSERT_TRUE(click(session, ".app-tile .heart"));
  EXPECT_TRUE(shows(session, toast, "已收藏 " + title.get<std::string>()));
  EXPECT_TRUE(shows(
      session, "document.querySelector('.app-tile .heart').getAttribute('aria-pressed')", "true"));
  end_session(session, library());

  session = open();
  ASSERT_FALSE(session.empty());
  // Looks at the first tile again, which relies on both sessions showing the catalog in the same
  // order.
  EXPECT_TRUE(shows(
      session, "document.querySelector('.app-tile .heart').getAttribute('aria-pressed')", "true"));
  end_session(session);
}

TEST_F(Interface, CodeHostRowsThatAreCatalogItemsJoinTheLocalList) {
  // Of the two repositories answered, the first is also a catalog item and the second is not. The
  // first must move to the local tiles and the second must stay a remote row.
  https_.route(repository_search,
               fakes::answer(200, R"({"total_count":2,"items":[)" +
                                      repository("p0deje/Maccy", "Lightweight clipboard manager") +
                                      "," + repository("some/tool", "A tool") + "]}"));
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(type(session, "input[type=search]", "qqclipzz"));
  EXPECT_TRUE(shows(session, "document.querySelector('.remote h2, .shelf h2')?.textContent",
                    "GitHub 公开仓库"));
  // Comparing whole lists proves both halves: Maccy is the only tile, and the check below shows
  // that it is not repeated among the remote rows.
  EXPECT_EQ(evaluate(session,
                     "[...document.querySelectorAll('.app-tile .tile-main')]"
                     ".map((tile) => tile.getAttribute('aria-label'))"),
            Json::array({"查看 Maccy"}));
  EXPECT_EQ(evaluate(session,
                     "[...document.querySelectorAll('.repo-name')].map((name) => "
                     "name.textContent)"),
            Json::array({"some/tool"}));
  end_session(session);
}

// axe-core in the page: the serious and critical findings on each page in both themes.
TEST_F(Interface, AnAccessibilityScanFindsNothingSerious) {
  https_.route(repository_search, fakes::answer(200, R"({"total_count":1,"items":[)" +
                                                         repository("some/tool", "A tool") + "]}"));
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  const std::string axe = testkit::read_file(std::filesystem::path(TAVELO_SOURCE_DIR) / "ui" /
                                             "node_modules" / "axe-core" / "axe.min.js");
  // An empty text means that the script was not read; without this stop the scans would fail later
  // with a less clear message.
  ASSERT_FALSE(axe.empty());
  // The library is kept on the window because the scans run as separate scripts, each with a scope
  // of its own.
  call("POST", "/session/" + session + "/execute/sync",
       Json{{"script", axe + ";window.__axe = axe;"}, {"args", Json::array()}});
  // Answers a list of findings, each with its rule and the elements concerned, so a failed
  // comparison prints what to mend. An error in the scan answers a text instead, which never
  // equals the empty list and so cannot pass as a scan without findings.
  const std::string scan = R"JS(
    const done = arguments[0];
    window.__axe.run(document, { resultTypes: ['violations'] }).then(
      (result) => done(result.violations.filter((found) => ['serious', 'critical'].includes(found.impact))
        .map((found) => found.id + ': ' + found.nodes.map((node) => node.target.join(' ')).join(', '))),
      (error) => done(String(error)));
  )JS";
  const std::pair<const char*, const char*> pages[] = {
      {"explore", "button[aria-label='发现']"},    {"apps", "button[aria-label='应用分类']"},
      {"charts", "button[aria-label='热门排行']"}, {"saved", "button[aria-label='我的收藏']"},
      {"library", "button[aria-label='软件库']"},  {"settings", "button[aria-label='设置']"},
  };
  for (const char* theme : {"light", "dark"}) {
    // Set, then scanned once the colours' transitions have ended.
    script(session, std::string("document.documentElement.dataset.theme = '") + theme +
                        "'; setTimeout(() => arguments[0](true), 500)");
    // Colours caught in the middle of a transition would give false contrast findings, so no
    // animation may be left running.
    ASSERT_TRUE(shows(session, "document.getAnimations().length", 0));
    for (const auto& [page, entry] : pages) {
      ASSERT_TRUE(click(session, entry));
      // A view's module may still be loading: the scan waits for the view itself.
      ASSERT_TRUE(shows(session, "document.querySelector('.view-loading') === null", true));
      EXPECT_EQ(script(session, scan), Json::array()) << page << ", " << theme;
      if (std::string_view(page) == "explore") shot(session, std::string("explore-") + theme);
    }
    // The search page is scanned once the remote row is there, so that its markup is covered along
    // with the local tiles.
    ASSERT_TRUE(type(session, "input[type=search]", "clip"));
    ASSERT_TRUE(shows(session, "document.querySelector('.repo-name')?.textContent", "some/tool"));
    EXPECT_EQ(script(session, scan), Json::array()) << "search, " << theme;
    // A click into the filled field opens the suggestions, which are scanned as a state of their
    // own.
    ASSERT_TRUE(click(session, "input[type=search]"));
    EXPECT_EQ(script(session, scan), Json::array()) << "suggestions, " << theme;
    // Takes the focus out of the field before the clear button is clicked. The emptied search lets
    // the next theme start its round of pages without a leftover query.
    script(session, "document.activeElement.blur(); arguments[0](true)");
    ASSERT_TRUE(click(session, "button[aria-label='清空搜索']"));
  }
  end_session(session);
}

}  // namespace

// A setup list exported into the download folder and imported back through the file chooser
// becomes a second list that a restart keeps; a file of another format is refused and sends
// nothing.
TEST_F(Interface, AnExportedListImportsBackAndABadFileChangesNothing) {
  std::string session = open();
  ASSERT_FALSE(session.empty());
  // Saves the list through the page's bridge instead of the forms, since only export and import
  // are tested here. A rejection answers its text, so the assertion below shows the reason.
  const std::string seed = R"JS(
    window.__tavelo.invoke('save_setup_list', { id: null, name: '办公电脑', repos: ['iina/iina', 'p0deje/Maccy'] })
      .then(() => arguments[0](true), (error) => arguments[0](String(error)));
  )JS";
  ASSERT_EQ(script(session, seed), true);
  // Finds the tab by the start of its label, because a count follows it, and clicks it as a side
  // effect. The value only tells whether the tab was there, so waiting for true also opens it.
  const std::string lists_tab =
      "(() => { const tab = [...document.querySelectorAll('.tab')].find((t) => "
      "t.textContent.startsWith('装机清单 ')); tab?.click(); return !!tab; })()";
  ASSERT_TRUE(click(session, "button[aria-label='我的收藏']"));
  ASSERT_TRUE(shows(session, lists_tab, true));
  ASSERT_TRUE(shows(session, "document.querySelectorAll('.setup-table tbody tr').length", 2));

  ASSERT_TRUE(press(session, "导出清单"));
  const std::filesystem::path exported = home_.path() / "Downloads" / "Tavelo-办公电脑.json";
  EXPECT_TRUE(shows(session, "document.querySelector('.export-notice span')?.textContent",
                    "已导出至 " + exported.string()));
  // Compares the file byte for byte: keys in alphabetical order, an indent of two spaces and no
  // line break at the end.
  EXPECT_EQ(testkit::read_file(exported), R"({
  "format": "tavelo-setup",
  "name": "办公电脑",
  "repos": [
    "iina/iina",
    "p0deje/Maccy"
  ],
  "version": 1
})");

  // Typing a path into a file input is how WebDriver chooses a file, so no chooser dialog opens.
  ASSERT_TRUE(type(session, "input[type=file]", exported.string()));
  ASSERT_TRUE(shows(session, "document.querySelector('dialog[open] h2')?.textContent", "导入预览"));
  // The exported name is already taken by the list still stored, so the preview proposes it with
  // "(2)" added.
  EXPECT_EQ(evaluate(session, "document.querySelector('dialog[open] input').value"),
            "办公电脑 (2)");
  ASSERT_TRUE(press(session, "确认导入", "dialog[open]"));
  EXPECT_TRUE(shows(session, toast, "清单已保存"));
  end_session(session, library());

  session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(click(session, "button[aria-label='我的收藏']"));
  ASSERT_TRUE(shows(session, lists_tab, true));
  const std::string names =
      "[...document.querySelectorAll('select[aria-label=切换清单] option')].map((o) => "
      "o.textContent)";
  // Both lists must be there after the restart: the import adds a list and does not replace the
  // first.
  ASSERT_TRUE(shows(session, names, Json::array({"办公电脑", "办公电脑 (2)"})));
  EXPECT_TRUE(shows(session, "document.querySelectorAll('.setup-table tbody tr').length", 2));

  const std::filesystem::path bad = home_.path() / "Tavelo-bad.json";
  // The format differs from the accepted "tavelo-setup" only in its capitals, while the name and
  // repositories are well formed, so the refusal comes from an exact comparison of the format.
  testkit::write_file(bad,
                      R"({"format":"Tavelo-Setup","version":1,"name":"坏清单","repos":["a/b"]})");
  ASSERT_TRUE(type(session, "input[type=file]", bad.string()));
  EXPECT_TRUE(shows(session, "document.querySelector('.error-line')?.textContent",
                    "未导入。清单格式或版本不受支持"));
  EXPECT_EQ(evaluate(session, "document.querySelector('dialog[open]') === null"), true);
  // Asks the host for the stored lists rather than trusting the page. The command answers JSON
  // text, hence the parse before the names are taken.
  const std::string stored = R"JS(
    window.__tavelo.invoke('get_setup_lists', {}).then((text) =>
      arguments[0](JSON.parse(text).map((list) => list.name)));
  )JS";
  EXPECT_EQ(script(session, stored), Json::array({"办公电脑", "办公电脑 (2)"}));
  end_session(session);
}

// The chosen folder shows at once, and "恢复默认" brings back the default one and then hides.
TEST_F(Interface, TheDownloadFolderChangesAndGoesBackToTheDefault) {
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(click(session, "button[aria-label='设置']"));
  const std::string folder = "document.querySelector('.folder-path')?.textContent";
  // Looks for the button by its exact text and answers whether it exists; it must be absent while
  // the default folder is in use.
  const std::string restore =
      "[...document.querySelectorAll('button')].some((b) => b.textContent === '恢复默认')";
  ASSERT_TRUE(shows(session, folder, (home_.path() / "Downloads").string()));
  EXPECT_EQ(evaluate(session, restore), false);

  ASSERT_TRUE(press(session, "更改位置"));
  // The path on the page is checked as well as the toast, so a confirmation without the change
  // would not pass.
  EXPECT_TRUE(shows(session, folder, (home_.path() / "Picked").string()));
  EXPECT_TRUE(shows(session, toast, "已更改下载位置"));

  ASSERT_TRUE(press(session, "恢复默认"));
  EXPECT_TRUE(shows(session, folder, (home_.path() / "Downloads").string()));
  EXPECT_TRUE(shows(session, toast, "已恢复默认下载位置"));
  EXPECT_EQ(evaluate(session, restore), false);
  end_session(session);
}

// The window on a built-in catalog of two Homebrew-mapped applications whose older versions are
// installed and managed by a fake Homebrew; the opener records what it is handed.
class Software : public Interface {
 protected:
  void SetUp() override {
    Interface::SetUp();
    // A failed assertion in the base only leaves the base's own SetUp; without this check the
    // steps below would go on without a finished fixture.
    if (HasFatalFailure()) return;
    const std::filesystem::path folder = home_.path();
    json::Value iina = fixtures::app("iina", "iina");
    iina["title"] = "IINA";
    iina["version"] = "1.4.0";
    json::Value maccy = fixtures::app("p0deje", "Maccy");
    maccy["title"] = "Maccy";
    maccy["version"] = "2.0";
    // The main catalog holds the two applications under test and the Windows one a single
    // unrelated entry; the other sources are empty but valid JSON.
    const std::pair<const char*, std::string> texts[] = {
        {"main", fixtures::catalog_text({iina, maccy})},
        {"windows", fixtures::catalog_text({fixtures::app("winonly", "Tool", {"windows"})})},
        {"github", "[]"},
        {"practical", "[]"},
        {"projects", "{}"}};
    json::Value builtin = json::Value::object();
    for (const auto& [key, text] : texts) {
      testkit::write_file(folder / "builtin" / key, text);
      // The configuration receives the path of each file, not its text.
      builtin[key] = (folder / "builtin" / key).string();
    }
    // Each installed version is below its catalog version, 1.3.5 against 1.4.0 and 1.9 against
    // 2.0, so both rows offer an update.
    testkit::write_app(apps_, "IINA", "1.3.5");
    testkit::write_app(apps_, "Maccy", "1.9");
    std::filesystem::create_directories(brew_.caskroom() / "iina" / ".metadata");
    std::filesystem::create_directories(brew_.caskroom() / "maccy" / ".metadata");

    // Reads back the configuration that the base SetUp left and changes only some of its keys, so
    // the endpoints and other settings stay as they were. It has to be written before a test opens
    // the window.
    json::Value config = json::parse(testkit::read_file(config_)).value();
    config["builtin"] = builtin;
    // Both architecture keys name the same fake, so the tests do not depend on which one is used.
    config["mac"]["brew_arm64"] = brew_.path().string();
    config["mac"]["brew_x64"] = brew_.path().string();
    config["mac"]["applications"] = apps_.string();
    config["mac"]["open"] = json::Value::array({opener_.path().string()});
    testkit::write_file(config_, config.dump());
  }

  // Opens 软件库 and waits for both rows to offer their update.
  std::string library() {
    // Hides the base's method of the same name: here the result is a session, not the database
    // path. An empty result stands for any failure on the way, and callers must check it before
    // using the session.
    const std::string session = open();
    if (session.empty() || !click(session, "button[aria-label='软件库']")) return "";
    const bool shown = shows(session,
                             "[...document.querySelectorAll('.library-row .row-state.available')]"
                             ".map((state) => state.textContent)",
                             Json::array({"可更新", "可更新"}));
    // Prints the start of the page's text, since the empty result alone would not tell which state
    // the rows were in.
    if (!shown)
      std::cerr << "DEBUG " << evaluate(session, "document.body.innerText.slice(0, 600)").dump()
                << std::endl;
    return shown ? session : "";
  }

  // Declared before the fake Homebrew, whose initialiser uses this path; members are built in the
  // order of their declaration.
  std::filesystem::path apps_ = home_.path() / "Applications";
  testkit::FakeHomebrew brew_{home_.path() / "homebrew" / "bin" / "brew", apps_,
                              home_.path() / "brew-control"};
  testkit::FakeProgram opener_{home_.path() / "opener"};
};

TEST_F(Software, TwoUpgradesRunOneAfterTheOtherWhileTheRestWaits) {
  for (const auto& [repo, tag] :
       {std::pair{"iina/iina", "v1.4.0"}, std::pair{"p0deje/Maccy", "2.0"}}) {
    https_.route("https://api.github.com/repos/" + std::string(repo) + "/releases/latest",
                 fakes::answer(200, testkit::hosted_release(repo, tag, {}), testkit::json_type));
  }
  // Holds the fake before the upgrades begin, so the first run stays unfinished while the page is
  // examined.
  brew_.hold();
  const std::string session = library();
  ASSERT_FALSE(session.empty());
  // Homebrew runs only for a release the user saw, as the details dialog shows it.
  const std::string confirm = R"JS(
    Promise.all(['iina/iina', 'p0deje/Maccy'].map((repo) => window.__tavelo.invoke('release', { repo })))
      .then(() => arguments[0](true), (error) => arguments[0](String(error)));
  )JS";
  // The answer is true only when both release requests have succeeded; one failure gives its error
  // text instead.
  ASSERT_EQ(script(session, confirm), true);
  ASSERT_TRUE(click(session, "input[aria-label='选择 IINA']"));
  ASSERT_TRUE(click(session, "input[aria-label='选择 Maccy']"));
  ASSERT_TRUE(press(session, "更新所选 (2)"));
  ASSERT_TRUE(shows(session, "document.querySelector('dialog[open] h2')?.textContent",
                    "确认更新 2 款应用？"));
  ASSERT_TRUE(press(session, "确认更新", "dialog[open]"));

  // Waits until the fake has really started, so the checks below look at the page in the middle of
  // an upgrade. Sync and the full check must both be disabled during that time.
  ASSERT_TRUE(brew_.wait_started());
  EXPECT_TRUE(
      shows(session, "document.querySelector('.library-working')?.textContent", "正在处理 IINA"));
  EXPECT_EQ(evaluate(session, "document.querySelector(\"button[aria-label='同步目录']\").disabled"),
            true);
  EXPECT_EQ(evaluate(session,
                     "[...document.querySelectorAll('button')].find((b) => b.textContent === "
                     "'全部检查').disabled"),
            true);
  // Each release lets one run finish. The second upgrade is held in turn, which gives the page
  // time to name Maccy before the second release ends it.
  brew_.release();
  EXPECT_TRUE(
      shows(session, "document.querySelector('.library-working')?.textContent", "正在处理 Maccy"));
  brew_.release();
  EXPECT_TRUE(shows(session, toast, "更新完成 2 项，失败 0 项 · 可在操作历史查看"));
  // The exact list shows one command for each application, in the order of the rows, with no
  // further calls recorded.
  EXPECT_EQ(brew_.calls(),
            (std::vector<std::string>{"[upgrade][--cask][iina]", "[upgrade][--cask][maccy]"}));

  ASSERT_TRUE(press(session, "操作历史"));
  // History lists the newest first, so Maccy, upgraded last, stands above IINA.
  EXPECT_TRUE(shows(session,
                    "[...document.querySelectorAll('.history-row')].map((row) => "
                    "row.querySelector('strong').textContent + ' ' + "
                    "row.querySelector('.outcome').textContent)",
                    Json::array({"Maccy 更新命令完成", "IINA 更新命令完成"})));
  end_session(session);
}

TEST_F(Software, AnUninstallShowsTheBundleAndDeletesNothing) {
  const std::string session = library();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(click(session, "button[aria-label='卸载 IINA']"));
  ASSERT_TRUE(
      shows(session, "document.querySelector('dialog[open] h2')?.textContent", "前往卸载 IINA？"));
  ASSERT_TRUE(press(session, "在访达中显示", "dialog[open]"));
  EXPECT_TRUE(shows(session, toast, "已打开卸载入口，操作后请重新检查"));
  // The opener gets "-R" with the bundle's path, which for the macOS open command means showing
  // the item in Finder rather than launching it.
  EXPECT_EQ(opener_.calls(),
            (std::vector<std::string>{"[-R][" + (apps_ / "IINA.app").string() + "]"}));
  // The bundle is still on disk and Homebrew was not called, so confirming the dialog leaves the
  // removal itself to the user.
  EXPECT_TRUE(std::filesystem::exists(apps_ / "IINA.app" / "Contents" / "Info.plist"));
  EXPECT_TRUE(brew_.calls().empty());
  end_session(session);
}
