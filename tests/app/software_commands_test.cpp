// The installed-software inventory and the Homebrew actions, through the command table, against
// folders of fake bundles and a fake Homebrew.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "fixture.h"
#include "project/resolve_fixture.h"
#include "store/lock.h"
#include "support/bundles.h"
#include "support/fake_homebrew.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// The four projects cover the combinations the tests need: iina/iina is a catalog app with a cask,
// acme/Rocket a catalog app without one, utmapp/UTM a listed project with a cask, and
// listed/Project a listed project without one.
fixtures::LibraryData software_data() {
  fixtures::LibraryData data;
  data.main =
      fixtures::catalog_text({fixtures::app("iina", "iina"), fixtures::app("acme", "Rocket")});
  data.projects = R"({"listed/Project":["developer"],"utmapp/UTM":["tools"]})";
  return data;
}

// The address must match the start of the service routes in the upgrade test, which answer with
// the held and listed states.
Endpoints with_catalog_service() {
  Endpoints endpoints;
  endpoints.catalog_service = "https://catalog.example";
  return endpoints;
}

// The order of the members matters: core needs the host's configuration, and brew needs the core's
// folder and Homebrew path. The "1" selects Apple silicon, so the fake sits at brew_arm64.
class SoftwareCommands : public ::testing::Test {
 protected:
  fakes::FakeHost https;
  apptest::Core core{"1", https.net_config(), with_catalog_service(), software_data()};
  fs::path apps = core.folder / "Applications";
  testkit::FakeHomebrew brew{core.brew_arm64, apps, core.folder / "brew-control"};

  // TearDown runs before the members are destroyed, so the core settles while the fake Homebrew
  // and the host still exist.
  void TearDown() override { core.settle(); }

  std::string run(std::string_view name, const std::string& args) { return core.run(name, args); }

  // The version is pasted in as raw JSON, so a caller passes null without quotes and a text with
  // its own, as in R"("1.0")".
  static std::string manage_args(const std::string& repo, const std::string& operation,
                                 const std::string& version) {
    return R"({"repo":")" + repo + R"(","operation":")" + operation + R"(","version":)" + version +
           "}";
  }

  // The release the details view confirmed for repo at the clock's current moment.
  void confirm(const std::string& repo, bool with_asset = true) {
    auto approvals = lock_storage(core.services->approved);
    ASSERT_TRUE(approvals.ok());
    Release release;
    release.tag = "v2.0";
    // An empty Asset is enough to count as a package for this computer. Without one the release
    // has no assets, which is the case a listed project is refused for.
    if (with_asset) release.assets.push_back(Asset{});
    (*approvals)->record(repo, core.clock->now(), release);
  }

  // Rows read repo|operation|version|error, newest first. A version given as null and a success
  // both show as empty text, so "iina/iina|install||" is an install that went well.
  std::vector<std::string> history() {
    std::vector<std::string> rows;
    const json::Value inventory = core.run_json("installed", "{}");
    for (const auto& row : inventory["history"])
      rows.push_back(row["repo"].get<std::string>() + "|" + row["operation"].get<std::string>() +
                     "|" + row["version"].get<std::string>() + "|" +
                     row["error"].get<std::string>());
    return rows;
  }

  void sql(const std::string& statements) {
    auto storage = lock_storage(core.services->storage);
    ASSERT_TRUE(storage.ok());
    fixtures::run(**storage, statements);
  }
};

// UTM is on disk but left out: listed projects are matched through the cask table, which counts
// only while Homebrew is present. The caskroom entry for iina is ignored for the same reason.
TEST_F(SoftwareCommands, InstalledWithoutHomebrewScansOnlyTheCatalog) {
  fs::remove(brew.path());
  testkit::write_app(apps, "IINA", "1.3.5");
  testkit::write_app(apps, "UTM", "4.0");
  fs::create_directories(brew.caskroom() / "iina" / ".metadata");
  EXPECT_EQ(run("installed", "{}"),
            R"({"versions":{"iina/iina":"1.3.5"},"managed":[],"history":[]})");
}

// An empty version still means installed, so Rocket is listed with "". A cask counts as managed by
// its .metadata folder, which utm lacks.
TEST_F(SoftwareCommands, InstalledWithHomebrewAddsCaskProjectsAndManagedOnes) {
  testkit::write_app(apps, "IINA", "1.3.5");
  testkit::write_app(apps, "UTM", "4.0");
  testkit::write_app(apps, "Rocket", "");
  fs::create_directories(brew.caskroom() / "iina" / ".metadata");
  fs::create_directories(brew.caskroom() / "utm");  // no metadata: not managed
  EXPECT_EQ(run("installed", "{}"),
            R"({"versions":{"acme/Rocket":"","iina/iina":"1.3.5","utmapp/UTM":"4.0"},)"
            R"("managed":["iina/iina"],"history":[]})");
  EXPECT_TRUE(brew.calls().empty()) << "the inventory never asks Homebrew";
}

TEST_F(SoftwareCommands, StateCheckComparesTheShownVersionExactly) {
  struct Case {
    std::string operation;
    std::string shown;                   // JSON: null or a text
    std::optional<std::string> on_disk;  // none: no bundle
    bool passes;
  };
  // An install passes only when nothing is shown and nothing is on disk. Upgrade and uninstall
  // need a bundle whose version is the same text: "1.0" against "1.0.0" fails, "" against ""
  // passes, and null against "" fails because null means not installed.
  const Case cases[] = {
      {"install", "null", std::nullopt, true}, {"install", "null", "1.0", false},
      {"install", R"("1.0")", "1.0", false},   {"install", R"("")", std::nullopt, false},
      {"upgrade", "null", "1.0", false},       {"upgrade", R"("1.0")", std::nullopt, false},
      {"upgrade", R"("1.0")", "1.0", true},    {"upgrade", R"("1.0")", "1.0.0", false},
      {"upgrade", R"("")", "", true},          {"upgrade", "null", "", false},
      {"uninstall", R"("1.0")", "1.0", true},  {"uninstall", "null", std::nullopt, false},
  };
  // The upgrades that should pass need a managed cask; without this folder they would be refused
  // for another reason.
  fs::create_directories(brew.caskroom() / "iina" / ".metadata");
  for (const Case& c : cases) {
    // The bundle is removed and the approval renewed in each round, so no case depends on what the
    // one before it left behind.
    fs::remove_all(apps / "IINA.app");
    if (c.on_disk) testkit::write_app(apps, "IINA", *c.on_disk);
    confirm("iina/iina");
    const std::string answer = run("manage", manage_args("iina/iina", c.operation, c.shown));
    EXPECT_EQ(answer, c.passes ? "null" : "error: 安装状态已变化，请重新检查")
        << c.operation << " " << c.shown;
  }
  // Four of the twelve cases pass, but Homebrew is called three times: the uninstall does not go
  // through it.
  const std::vector<std::string> calls = brew.calls();
  EXPECT_EQ(calls, (std::vector<std::string>{"[install][--cask][iina]", "[upgrade][--cask][iina]",
                                             "[upgrade][--cask][iina]"}));
  EXPECT_EQ(history().size(), std::size(cases)) << "every checked attempt is recorded";
}

TEST_F(SoftwareCommands, InstallRunsBrewAndRecordsTheAttempt) {
  brew.flood();
  // The fake puts this bundle in place when it runs, so the inventory read afterwards finds
  // version 1.4.0 and a managed cask.
  brew.installs("IINA", "1.4.0");
  confirm("iina/iina");
  EXPECT_EQ(run("manage", manage_args("iina/iina", "install", "null")), "null");
  EXPECT_EQ(brew.calls(), std::vector<std::string>{"[install][--cask][iina]"});
  const json::Value inventory = core.run_json("installed", "{}");
  EXPECT_EQ(inventory["versions"]["iina/iina"], "1.4.0");
  EXPECT_EQ(inventory["managed"], json::Value::array({"iina/iina"}));
  EXPECT_EQ(history(), std::vector<std::string>{"iina/iina|install||"});
}

TEST_F(SoftwareCommands, RefusalsBeforeTheChecksLeaveNoRow) {
  // With the release confirmed, the missing cask is the one reason left to refuse listed/Project.
  confirm("listed/Project");
  EXPECT_EQ(run("manage", manage_args("other/Thing", "install", "null")),
            "error: 目录中没有该项目");
  EXPECT_EQ(run("manage", manage_args("listed/Project", "install", "null")),
            "error: 此项目暂无可用的包管理器映射");
  // Repository names are compared with their case: IINA/iina is not iina/iina.
  EXPECT_EQ(run("manage", manage_args("IINA/iina", "install", "null")), "error: 目录中没有该项目");
  {
    // The block gives the lock back before the command runs, since the command needs the same
    // storage to see the busy flag.
    auto storage = lock_storage(core.services->storage);
    ASSERT_TRUE(storage.ok());
    (*storage)->installer.busy = true;
  }
  EXPECT_EQ(run("manage", manage_args("iina/iina", "install", "null")),
            "error: 正在安装 Tavelo 更新，请稍候");
  {
    auto storage = lock_storage(core.services->storage);
    (*storage)->installer.busy = false;
  }
  EXPECT_TRUE(history().empty());
  EXPECT_TRUE(brew.calls().empty());
}

TEST_F(SoftwareCommands, WithoutHomebrewProjectsHaveNoMappingAndCatalogAppsReachTheCaskCheck) {
  fs::remove(brew.path());
  confirm("utmapp/UTM");
  confirm("iina/iina");
  confirm("acme/Rocket");
  // UTM has no mapping without Homebrew and is turned away before the checks, so it leaves no row.
  // The two catalog apps get as far as the checks and are recorded. Rocket is told that it has no
  // cask although Homebrew is missing too, so the cask is looked up first.
  EXPECT_EQ(run("manage", manage_args("utmapp/UTM", "install", "null")),
            "error: 此项目暂无可用的包管理器映射");
  EXPECT_EQ(run("manage", manage_args("iina/iina", "install", "null")), "error: 未找到 Homebrew");
  EXPECT_EQ(run("manage", manage_args("acme/Rocket", "install", "null")),
            "error: 此应用暂不支持 Homebrew");
  EXPECT_EQ(history(), (std::vector<std::string>{"acme/Rocket|install||此应用暂不支持 Homebrew",
                                                 "iina/iina|install||未找到 Homebrew"}));
}

TEST_F(SoftwareCommands, TheApprovalWindowIsCountedByTheInjectedClock) {
  confirm("iina/iina");
  // An approval holds for less than 900 seconds: at 899 the install goes through, one second later
  // it is refused. The bundle is removed in between so that the second refusal is about age and
  // not about a changed state.
  core.clock->advance(std::chrono::seconds(899));
  EXPECT_EQ(run("manage", manage_args("iina/iina", "install", "null")), "null");
  fs::remove_all(apps / "IINA.app");
  core.clock->advance(std::chrono::seconds(1));
  EXPECT_EQ(run("manage", manage_args("iina/iina", "install", "null")),
            "error: 请重新打开软件详情，确认最新版本后再试");
  EXPECT_EQ(brew.calls().size(), 1u);
}

TEST_F(SoftwareCommands, AProjectReleaseWithoutAnAssetForThisMacIsRefused) {
  // The approval is fresh but lists no asset, so this refusal cannot be mistaken for a missing
  // confirmation.
  confirm("utmapp/UTM", false);
  EXPECT_EQ(run("manage", manage_args("utmapp/UTM", "install", "null")),
            "error: 未找到适合这台电脑的安装包");
  EXPECT_TRUE(brew.calls().empty());
}

TEST_F(SoftwareCommands, UpgradesNeedAManagedCaskAndAReleaseThatIsNotHeld) {
  // No release is confirmed in this test: an upgrade fetches the release and its state itself. The
  // three attempts each fail one step later: no managed cask, a held release, and Homebrew's own
  // failure.
  testkit::write_app(apps, "IINA", "1.0");
  EXPECT_EQ(run("manage", manage_args("iina/iina", "upgrade", R"("1.0")")),
            "error: 没有匹配的包管理器记录，请手动更新");

  fs::create_directories(brew.caskroom() / "iina" / ".metadata");
  https.route("https://api.github.com/repos/iina/iina/releases/latest",
              fakes::answer(
                  200,
                  testkit::hosted_release("iina/iina", "v2.0",
                                          {testkit::hosted_asset("iina/iina", "v2.0", "IINA.dmg")}),
                  testkit::json_type));
  https.route("https://catalog.example/api/v1/apps/iina/iina",
              fakes::answer(200, testkit::service_state("held"), testkit::json_type));
  EXPECT_EQ(run("manage", manage_args("iina/iina", "upgrade", R"("1.0")")),
            "error: 来源已暂停此项目的下载");

  https.route("https://catalog.example/api/v1/apps/iina/iina",
              fakes::answer(200, testkit::service_state("listed"), testkit::json_type));
  // After 300 seconds the upgrade goes by the new "listed" state and gets as far as Homebrew,
  // which then fails with exit code 1.
  core.clock->advance(std::chrono::seconds(300));
  brew.exit_with(1);
  EXPECT_EQ(run("manage", manage_args("iina/iina", "upgrade", R"("1.0")")),
            "error: Homebrew 未完成操作，请检查网络及安装权限。手动安装的应用请下载新版更新。");
  // Only the last attempt called Homebrew, yet all three left a row, each with its own error.
  EXPECT_EQ(brew.calls(), std::vector<std::string>{"[upgrade][--cask][iina]"});
  EXPECT_EQ(history(), (std::vector<std::string>{
                           "iina/iina|upgrade|1.0|Homebrew "
                           "未完成操作，请检查网络及安装权限。手动安装的应用请下载新版更新。",
                           "iina/iina|upgrade|1.0|来源已暂停此项目的下载",
                           "iina/iina|upgrade|1.0|没有匹配的包管理器记录，请手动更新"}));
}

TEST_F(SoftwareCommands, UninstallRevealsTheBundleAndRunsNoBrew) {
  // The path has a space and characters beyond ASCII. The log holds one argument to a line, so the
  // path has to arrive whole, as a single argument after -R, the option of open that shows a file
  // in Finder.
  const fs::path cjk = core.folder / "应用 程序";
  core.services->mac.applications = cjk;
  testkit::write_app(cjk, "IINA", "1.3");
  EXPECT_EQ(run("manage", manage_args("iina/iina", "uninstall", R"("1.3")")), "null");
  EXPECT_EQ(testkit::read_file(core.opened_log), "-R\n" + (cjk / "IINA.app").string() + "\n");
  EXPECT_TRUE(fs::exists(cjk / "IINA.app")) << "nothing is deleted";
  EXPECT_TRUE(brew.calls().empty());
  EXPECT_EQ(history(), std::vector<std::string>{"iina/iina|uninstall|1.3|"});
}

TEST_F(SoftwareCommands, ASecondCallWhileBrewRunsIsRefusedWithoutARow) {
  brew.hold();
  confirm("iina/iina");
  auto first = std::async(std::launch::async, [&] {
    return run("manage", manage_args("iina/iina", "install", "null"));
  });
  // The second call may come only after Homebrew has started; before that the first might not yet
  // hold the place, and either call could win. The update installer is kept out by the same
  // running operation.
  ASSERT_TRUE(brew.wait_started());
  EXPECT_EQ(run("manage", manage_args("acme/Rocket", "install", "null")),
            "error: 正在处理其他软件，请稍候");
  EXPECT_EQ(run("install_update", R"({"id":1})"), "error: 请等待软件操作完成");
  brew.release();
  EXPECT_EQ(first.get(), "null");
  EXPECT_EQ(history(), std::vector<std::string>{"iina/iina|install||"});
}

TEST_F(SoftwareCommands, AFailingHistoryInsertReplacesTheOutcome) {
  // The trigger makes SQLite abort each insert into the history. Its message becomes the answer of
  // the command, although the install had succeeded: Homebrew runs first and the row is written
  // after it.
  sql("CREATE TRIGGER refuse BEFORE INSERT ON software_history "
      "BEGIN SELECT RAISE(ABORT, 'history is read-only'); END;");
  confirm("iina/iina");
  EXPECT_EQ(run("manage", manage_args("iina/iina", "install", "null")),
            "error: history is read-only");
  EXPECT_EQ(brew.calls().size(), 1u) << "Homebrew ran; only the record failed";
}

}  // namespace
