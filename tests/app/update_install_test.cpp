// The installation of a downloaded update package through the command table: the checks before
// it, the verified copy that the system opener receives, and the busy state after it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "download/update_installer.h"
#include "store/lock.h"
#include "support/fake_program.h"
#include "update_fixture.h"

namespace {

namespace fs = std::filesystem;

// The path to a ready installation is always downloaded(), which leaves a remembered release, a
// completed transfer and the package on disk. The base class is constructed first, so the
// initialisers below can already use its package and core.
class UpdateInstall : public apptest::UpdateTest {
 protected:
  std::string sha = apptest::sha256_of(package);
  fs::path file = core.downloads / file_for("0.6.1");

  // A finished package transfer of the remembered release; its id.
  std::string downloaded() {
    // The release must be served before the download is requested, because the command checks the
    // digest against the latest release. The result is the whole argument object, such as
    // {"id":1}, ready to be passed to install_update or remove_transfer.
    serve_version("0.6.1");
    serve_package("0.6.1", fakes::file(package));
    const json::Value queued = core.run_json("download_update", R"({"sha256":")" + sha + R"("})");
    const std::string id = std::to_string(queued["id"].get<std::int64_t>());
    core.events->wait_for({R"("id":)" + id, R"("status":"complete")"});
    core.settle();
    return R"({"id":)" + id + "}";
  }

  bool busy() {
    auto storage = lock_storage(core.services->storage);
    return (*storage)->installer.busy;
  }

  // The path the machine's opener was handed, once.
  fs::path opened() {
    // No call and more than one call both give an empty path, so a test that checks for a
    // non-empty path also checks that the opener ran exactly once.
    const auto lines = testkit::read_lines(core.opened_log);
    return lines.size() == 1 ? fs::path(lines.front()) : fs::path();
  }
};

TEST_F(UpdateInstall, TheOpenerGetsAVerifiedCopyAndEverythingWaitsAfterwards) {
  const std::string id = downloaded();
  EXPECT_EQ(core.run("install_update", id), "null");
  const fs::path copy = opened();
  ASSERT_FALSE(copy.empty());
  EXPECT_EQ(copy.filename(), file_for("0.6.1"));
  // The copy lies two levels down, in a folder of its own inside update-copies. This lets it keep
  // the release's file name, and the folder's mode 0700 keeps other users out.
  EXPECT_EQ(copy.parent_path().parent_path(), core.folder / "update-copies");
  EXPECT_EQ(fs::status(copy.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(testkit::read_file(copy), package);
  EXPECT_EQ(*core.quits, 1);
  EXPECT_TRUE(busy());

  // A successful installation leaves the busy mark set, unlike a refused one. From then on the
  // commands below are turned away, including one for an unrelated repository and a second
  // installation of the same package.
  constexpr const char* installing = "error: 正在安装 Tavelo 更新，请稍候";
  EXPECT_EQ(core.run("check_update", "{}"), installing);
  EXPECT_EQ(core.run("download_update", R"({"sha256":")" + sha + R"("})"), installing);
  EXPECT_EQ(core.run("manage", R"({"repo":"acme/Rocket","operation":"install","version":null})"),
            installing);
  EXPECT_EQ(core.run("remove_transfer", id), installing);
  EXPECT_EQ(core.run("install_update", id), installing);
}

// The state grows step by step, and each answer shows which check comes first. With nothing
// remembered, the missing check is reported rather than the unknown id. With a release remembered,
// id 999 is reported. Only a valid id gets as far as the check for other unfinished transfers.
TEST_F(UpdateInstall, PrepareRefusesInItsOrder) {
  EXPECT_EQ(core.run("install_update", R"({"id":1})"), "error: 请先检查 Tavelo 更新");
  const std::string id = downloaded();
  EXPECT_EQ(core.run("install_update", R"({"id":999})"),
            "error: 找不到对应的 Tavelo 安装包，请重新下载");
  {
    // The other transfer is entered straight into storage, so it stays unfinished without any
    // network traffic. The guard goes out of scope before the next command.
    auto storage = lock_storage(core.services->storage);
    auto other = (*storage)->add_transfer("acme/Rocket", "Rocket.dmg", 10, std::nullopt);
    ASSERT_TRUE(other.ok()) << other.error();
  }
  EXPECT_EQ(core.run("install_update", id), "error: 请等待其他下载完成，或先在下载中心取消任务");
  EXPECT_FALSE(busy());
  EXPECT_TRUE(testkit::read_lines(core.opened_log).empty());
}

TEST_F(UpdateInstall, APackageChangedOnDiskIsRefusedAndTheBusyMarkCleared) {
  const std::string id = downloaded();
  const std::string kept = testkit::read_file(file);
  struct Case {
    std::string label;
    std::function<void()> change;
    std::string answer;
  };
  // The changed byte keeps the length the same, so only the content can give it away. The symlink
  // leads to the correct bytes and is refused all the same, so being a link is enough. Opening a
  // fifo for reading normally blocks until a writer appears, so that case would hang if the path
  // were opened without care.
  const Case cases[] = {
      {"one byte", [&] { testkit::write_file(file, "q" + kept.substr(1)); },
       "error: 安装包校验失败，请重新下载"},
      {"symlink",
       [&] {
         testkit::write_file(core.folder / "real.dmg", kept);
         fs::create_symlink(core.folder / "real.dmg", file);
       },
       "error: 安装包校验失败，请重新下载"},
      {"directory", [&] { fs::create_directory(file); }, "error: 安装包校验失败，请重新下载"},
      {"fifo", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "error: 安装包校验失败，请重新下载"},
      {"missing", [] {}, "error: 找不到对应的 Tavelo 安装包，请重新下载"},
  };
  for (const Case& c : cases) {
    // This clears whatever the previous case left at the path; for a symlink it removes the link
    // and not its target. mkfifo and create_symlink fail on an existing path.
    fs::remove_all(file);
    c.change();
    EXPECT_EQ(core.run("install_update", id), c.answer) << c.label;
    EXPECT_FALSE(busy()) << c.label;
  }
  EXPECT_TRUE(testkit::read_lines(core.opened_log).empty());
  EXPECT_TRUE(fs::is_empty(core.folder / "update-copies")) << "no copy stays after a refusal";
}

TEST_F(UpdateInstall, AFileSwappedInAfterTheCheckNeverReachesTheOpener) {
  const std::string id = downloaded();
  // The opener first moves another file over the downloaded package, then reads what it was
  // handed.
  testkit::write_file(core.folder / "evil.dmg", std::string(package.size(), 'e'));
  // The replacement has the same size as the package, so a size comparison could not tell the two
  // apart.
  const fs::path seen = core.folder / "seen.dmg";
  // The script saves what it can read at the path it was handed, after the downloaded file has
  // been replaced. The saved bytes equal the package only if that path is the separate copy.
  testkit::write_script(core.services->mac.open.program,
                        "mv '" + (core.folder / "evil.dmg").string() + "' '" + file.string() +
                            "'\ncp \"$1\" '" + seen.string() + "'");
  EXPECT_EQ(core.run("install_update", id), "null");
  EXPECT_EQ(testkit::read_file(seen), package);
}

// When the opener exits with 1, the installation is undone: the mark is cleared, the copy is
// deleted and the application does not quit.
TEST_F(UpdateInstall, AFailingOpenerClearsTheMarkAndTheCopy) {
  const std::string id = downloaded();
  testkit::write_script(core.services->mac.open.program, "exit 1");
  EXPECT_EQ(core.run("install_update", id), "error: 无法打开更新磁盘映像，请在访达中查看");
  EXPECT_FALSE(busy());
  EXPECT_EQ(*core.quits, 0);
  EXPECT_TRUE(fs::is_empty(core.folder / "update-copies"));
}

// A collision name is the release name with a space and a number in parentheses before the
// extension. The number has no leading zeros or padding: 2 and 999 pass, while 0, 1000 and 007 do
// not. The comparison respects case, and a name that is not valid UTF-8 is simply no match.
TEST(PackageName, TheReleaseNameOrOneOfItsCollisionNames) {
  const std::string release = "Tavelo-1.0.0-macos-arm64.dmg";
  const std::pair<std::string, bool> cases[] = {
      {"Tavelo-1.0.0-macos-arm64.dmg", true},
      {"Tavelo-1.0.0-macos-arm64 (2).dmg", true},
      {"Tavelo-1.0.0-macos-arm64 (999).dmg", true},
      {"Tavelo-1.0.0-macos-arm64 (0).dmg", false},
      {"Tavelo-1.0.0-macos-arm64 (1000).dmg", false},
      {"Tavelo-1.0.0-macos-arm64 (007).dmg", false},
      {"Tavelo-1.0.0-macos-arm64 ( 3).dmg", false},
      {"Tavelo-1.0.0-macos-arm64 (2).DMG", false},
      {"Tavelo-1.0.0-macos-arm64.DMG", false},
      {"Tavelo-1.0.0-macos-arm64(2).dmg", false},
      {"Tavelo-1.0.0-macos-arm64 (2).dmg.part", false},
      {"\xFFTavelo.dmg", false},
  };
  for (const auto& [name, expected] : cases)
    EXPECT_EQ(update::installer::package_name(fs::path("/d") / name, release), expected) << name;
  // A .zip release name has no collision form, even though the number itself would be acceptable.
  EXPECT_FALSE(update::installer::package_name("/d/Tavelo (2).zip", "Tavelo.zip"));
}

TEST(UpdateCopies, AreClearedAtTheNextStart) {
  testkit::TempDir dir;
  const fs::path copies = dir / "update-copies";
  // The comma expression creates the folder first and then yields the file's path, so the folder
  // exists by the time the file is written.
  testkit::write_file(
      (fs::create_directories(copies / "update-abc"), copies / "update-abc" / "x.dmg"), "half");
  update::installer::clear_copies(copies);
  EXPECT_TRUE(fs::is_directory(copies));
  EXPECT_TRUE(fs::is_empty(copies));
}

}  // namespace
