// The interface end to end: the real window (tavelo-e2e) on the program's own built-in data,
// driven through WebKitWebDriver, with the outside hosts served by the loopback fakes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "json/strict.h"
#include "support/files.h"
#include "window_fixture.h"

namespace {

using hosttest::Json;
using hosttest::wait_for;

const std::string catalog_file =
    "https://raw.githubusercontent.com/tavelo-service/catalog/main/apps/web/data/catalog.json";
const std::string repository_search = "https://api.github.com/search/repositories";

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

class Interface : public hosttest::Window {
 protected:
  void SetUp() override {
    Window::SetUp();
    if (HasFatalFailure()) return;
    const net::NetConfig network = https_.net_config();
    Json hosts = Json::object();
    for (const auto& [host, target] : network.connect_to) hosts[host] = target;
    const std::filesystem::path folder = home_.path();
    const Json config{
        {"data", (folder / "appdata").string()},
        {"downloads", (folder / "Downloads").string()},
        {"network", {{"hosts", hosts}, {"ca", network.extra_ca_file.string()}}},
        {"mac",
         {{"sysctl", "/bin/false"},
          {"brew_arm64", (folder / "no-brew").string()},
          {"brew_x64", (folder / "no-brew").string()},
          {"applications", (folder / "Applications").string()},
          {"open", Json::array({"/bin/true"})}}},
        {"endpoints", {{"catalog_repository", "tavelo-service/catalog"}}},
    };
    config_ = (folder / "config.json").string();
    testkit::write_file(config_, config.dump());
  }

  // Starts the window and waits for the shell; the session id, or empty.
  std::string open() {
    const std::string session = start_session(TAVELO_E2E, {"--automation", config_});
    if (session.empty()) return session;
    // A machine under load takes a while to start the web view and its page.
    const bool ready = wait_for(
        [&] {
          return script(session,
                        "arguments[0](document.querySelector('.shell[data-ready]') !== null)") ==
                 true;
        },
        std::chrono::seconds(60));
    return ready ? session : std::string();
  }

  // Waits until the page's JavaScript expression gives the value.
  bool shows(const std::string& session, const std::string& expression, const Json& expected) {
    return wait_for(
        [&] { return script(session, "arguments[0](" + expression + ")") == expected; });
  }

  Json evaluate(const std::string& session, const std::string& expression) {
    return script(session, "arguments[0](" + expression + ")");
  }

  std::filesystem::path library() const { return home_.path() / "appdata" / "library.db"; }

  const char* toast = "document.querySelector('.toast')?.textContent ?? ''";
  fakes::FakeHost https_;
  std::string config_;
};

TEST_F(Interface, APinyinQueryReachesTheSearchPage) {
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
  EXPECT_TRUE(evaluate(session, "document.querySelectorAll('.app-tile').length").get<int>() > 0);
  end_session(session);
}

TEST_F(Interface, APastedAddressOpensItsRouteAndItsHistorySurvivesARestart) {
  std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(type(session, "input[type=search]", "https://github.com/some/tool/issues\uE007"));
  EXPECT_TRUE(shows(session, "location.hash", "#/repo/some/tool"));
  EXPECT_EQ(evaluate(session, "document.querySelector('input[type=search]').value"), "some/tool");
  end_session(session, library());

  session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(click(session, "input[type=search]"));
  EXPECT_TRUE(shows(session,
                    "document.querySelector('[role=group][aria-labelledby=search-history-head] "
                    "[role=option]')?.textContent",
                    "some/tool"));
  end_session(session);
}

TEST_F(Interface, SyncTellsACurrentCatalogAndKeepsItWhenTheSyncFails) {
  https_.route(catalog_file,
               fakes::answer(200, testkit::read_file(std::filesystem::path(TAVELO_SOURCE_DIR) /
                                                     "data" / "catalog.json")));
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(click(session, "button[aria-label='同步目录']"));
  EXPECT_TRUE(shows(session, toast, "应用目录已是最新"));

  https_.route(catalog_file, fakes::answer(500));
  ASSERT_TRUE(
      shows(session, "document.querySelector(\"button[aria-label='同步目录']\").disabled", false));
  ASSERT_TRUE(click(session, "button[aria-label='同步目录']"));
  EXPECT_TRUE(shows(session, toast, "同步失败，继续使用本地目录。服务暂不可用（HTTP 500）"));
  EXPECT_TRUE(evaluate(session, "document.querySelectorAll('.app-tile').length").get<int>() > 0);
  end_session(session);
}

TEST_F(Interface, AFavouriteSurvivesARestart) {
  std::string session = open();
  ASSERT_FALSE(session.empty());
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
  EXPECT_TRUE(shows(
      session, "document.querySelector('.app-tile .heart').getAttribute('aria-pressed')", "true"));
  end_session(session);
}

TEST_F(Interface, CodeHostRowsThatAreCatalogItemsJoinTheLocalList) {
  https_.route(repository_search,
               fakes::answer(200, R"({"total_count":2,"items":[)" +
                                      repository("p0deje/Maccy", "Lightweight clipboard manager") +
                                      "," + repository("some/tool", "A tool") + "]}"));
  const std::string session = open();
  ASSERT_FALSE(session.empty());
  ASSERT_TRUE(type(session, "input[type=search]", "qqclipzz"));
  EXPECT_TRUE(shows(session, "document.querySelector('.remote h2, .shelf h2')?.textContent",
                    "GitHub 公开仓库"));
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
  ASSERT_FALSE(axe.empty());
  call("POST", "/session/" + session + "/execute/sync",
       Json{{"script", axe + ";window.__axe = axe;"}, {"args", Json::array()}});
  const std::string scan = R"JS(
    const done = arguments[0];
    window.__axe.run(document, { resultTypes: ['violations'] }).then(
      (result) => done(result.violations.filter((found) => ['serious', 'critical'].includes(found.impact))
        .map((found) => found.id + ': ' + found.nodes.map((node) => node.target.join(' ')).join(', '))),
      (error) => done(String(error)));
  )JS";
  const std::pair<const char*, const char*> pages[] = {
      {"explore", "button[aria-label='发现']"},
      {"apps", "button[aria-label='应用分类']"},
      {"charts", "button[aria-label='热门排行']"},
  };
  for (const char* theme : {"light", "dark"}) {
    // Set, then scanned once the colours' transitions have ended.
    script(session, std::string("document.documentElement.dataset.theme = '") + theme +
                        "'; setTimeout(() => arguments[0](true), 500)");
    ASSERT_TRUE(shows(session, "document.getAnimations().length", 0));
    for (const auto& [page, entry] : pages) {
      ASSERT_TRUE(click(session, entry));
      EXPECT_EQ(script(session, scan), Json::array()) << page << ", " << theme;
    }
    ASSERT_TRUE(type(session, "input[type=search]", "clip"));
    ASSERT_TRUE(shows(session, "document.querySelector('.repo-name')?.textContent", "some/tool"));
    EXPECT_EQ(script(session, scan), Json::array()) << "search, " << theme;
    ASSERT_TRUE(click(session, "input[type=search]"));
    EXPECT_EQ(script(session, scan), Json::array()) << "suggestions, " << theme;
    script(session, "document.activeElement.blur(); arguments[0](true)");
    ASSERT_TRUE(click(session, "button[aria-label='清空搜索']"));
  }
  end_session(session);
}

}  // namespace
