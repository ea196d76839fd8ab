/*
 * Tests how a finished download is shown to the user and how the download folder is changed. Both
 * reach outside the program, so a shell script takes the place of the open command and logs its
 * arguments, and a lambda takes the place of the folder picker and records where it was told to
 * start. The tests compare that log, the stored setting and the files left on disk, where leftover
 * probes are recognised by names beginning with .tmp.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "download/folder_change.h"
#include "download/folder_compare.h"
#include "download/reveal.h"
#include "download_fixture.h"

namespace {

namespace fs = std::filesystem;

class Folders : public testkit::DownloadTest {
 protected:
  fs::path opener = folder / "open";
  fs::path log = folder / "open.log";
  std::vector<std::optional<fs::path>> picker_starts;

  void SetUp() override {
    testkit::DownloadTest::SetUp();
    // Prints each argument in brackets and ends the line once per run, so the arguments -R and /x
    // are logged as [-R][/x]. The brackets keep arguments apart even when a path contains spaces.
    testkit::write_file(opener, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> '" +
                                    log.string() + "'; done\nprintf '\\n' >> '" + log.string() +
                                    "'\n");
    fs::permissions(opener, fs::perms::owner_all);
    mac.open = macos::Command{opener, {}};
  }

  std::vector<std::string> opened() const {
    std::vector<std::string> lines;
    std::ifstream file(log);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

  platform::FolderPicker picks(std::optional<fs::path> answer) {
    // The lambda keeps `this`, so it must not outlive the fixture. An `answer` of nullopt plays a
    // cancelled dialog.
    return [this, answer](std::string_view title, const std::optional<fs::path>& start) {
      EXPECT_EQ(title, "选择下载文件夹");
      picker_starts.push_back(start);
      return answer;
    };
  }

  std::optional<std::string> setting() {
    auto guard = storage->lock();
    // The outer SELECT gives one row even if the key is absent, with NULL in it, so a deleted
    // setting reads as nullopt rather than as a result without rows.
    auto statement = (*guard)->connection.prepare(
        "SELECT (SELECT value FROM settings WHERE key='download_directory')");
    (void)statement->step();
    return *statement->optional_text(0);
  }

  std::vector<std::string> probes(const fs::path& where) const {
    return files_starting(where, ".tmp");
  }
};

TEST_F(Folders, RevealFindsTheFileInTheFolderStoredWithTheTransfer) {
  serve("acme/Rocket", "tool.dmg", 1000);
  const Transfer done = events.wait_final(start("acme/Rocket", "tool.dmg").id);
  ASSERT_EQ(done.status, "complete");
  {
    auto guard = storage->lock();
    // The setting changes after the transfer has ended; reveal must still use the folder recorded
    // with the transfer.
    ASSERT_TRUE((*guard)->set_download_directory((folder / "Other").string()));
  }
  ASSERT_TRUE(download::reveal(*context, done.id));
  EXPECT_EQ(opened(), std::vector<std::string>{"[-R][" + (downloads / "tool.dmg").string() + "]"});

  // A stored path outside the transfer's folder is refused.
  execute("UPDATE transfers SET path='" + (folder / "Other" / "tool.dmg").string() + "'");
  EXPECT_EQ(download::reveal(*context, done.id).error(), "下载目录已变更");
  // The path still points into Other, yet the answer changes, so the status takes precedence over
  // the folder check. A failed transfer is reported just like the unknown id 999.
  execute("UPDATE transfers SET status='failed'");
  EXPECT_EQ(download::reveal(*context, done.id).error(), "未找到下载记录");
  EXPECT_EQ(download::reveal(*context, 999).error(), "未找到下载记录");
}

// The record spells a folder that is not UTF-8 as lossy text, the same way the start-up answer
// does; reveal compares in that spelling and shows the file in the real folder.
TEST_F(Folders, RevealFindsTheFileInAFolderWhosePathIsNotText) {
  // E2 82 are the first two bytes of a three-byte UTF-8 sequence whose last byte is missing. The
  // lossy spelling replaces the pair with a single U+FFFD, as the stored path below shows.
  const fs::path odd = folder / "Down\xE2\x82loads";
  {
    auto guard = storage->lock();
    ASSERT_TRUE((*guard)->set_download_directory(odd.string()));
  }
  serve("acme/Rocket", "tool.dmg", 1000);
  const Transfer done = events.wait_final(start("acme/Rocket", "tool.dmg").id);
  ASSERT_EQ(done.status, "complete");
  EXPECT_TRUE(fs::is_regular_file(odd / "tool.dmg"));
  {
    auto guard = storage->lock();
    auto statement = (*guard)->connection.prepare("SELECT path FROM transfers");
    ASSERT_TRUE(statement->step().ok());
    EXPECT_EQ(**statement->optional_text(0), (folder / "Down\uFFFDloads" / "tool.dmg").string());
  }
  ASSERT_TRUE(download::reveal(*context, done.id));
  // The command receives the original bytes, not the replacement character from the record.
  EXPECT_EQ(opened(), std::vector<std::string>{"[-R][" + (odd / "tool.dmg").string() + "]"});

  // A folder that differs in more than its spelling is still refused.
  execute("UPDATE transfers SET path='" + (folder / "Other\uFFFDloads" / "tool.dmg").string() +
          "'");
  EXPECT_EQ(download::reveal(*context, done.id).error(), "下载目录已变更");
}

TEST_F(Folders, RevealWithoutIdCreatesAndOpensTheCurrentFolder) {
  const fs::path chosen = folder / "Chosen" / "Deep";
  {
    auto guard = storage->lock();
    ASSERT_TRUE((*guard)->set_download_directory(chosen.string()));
  }
  // Without an id there is no file to select, so the command gets the folder alone and no -R. Both
  // missing levels have to be created for that.
  ASSERT_TRUE(download::reveal(*context, std::nullopt));
  EXPECT_TRUE(fs::is_directory(chosen));
  EXPECT_EQ(opened(), std::vector<std::string>{"[" + chosen.string() + "]"});
}

TEST_F(Folders, ResetCreatesTheDefaultFolderAndDeletesTheSetting) {
  {
    auto guard = storage->lock();
    ASSERT_TRUE((*guard)->set_download_directory((folder / "Old").string()));
  }
  // A reset must not consult the picker, which the empty picker_starts confirms further down.
  Result<std::optional<std::string>> answer =
      download::change_download_directory(*context, true, picks(std::nullopt));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, downloads.string());
  EXPECT_TRUE(fs::is_directory(downloads));
  EXPECT_EQ(setting(), std::nullopt);
  EXPECT_TRUE(picker_starts.empty());
  EXPECT_TRUE(probes(downloads).empty());
}

TEST_F(Folders, PickedFolders) {
  const fs::path other = folder / "Other";
  fs::create_directories(other);
  fs::create_directories(downloads);
  struct Case {
    std::string name;
    std::optional<fs::path> picked;
    std::string outcome;  // the answer, "null", or the sentence
    std::optional<std::string> setting;
  };
  // The cases share one library and run in order. The first stores Other, the cancelled one leaves
  // it there, and picking the default deletes the setting, so the three failures after it expect
  // none. The default is answered with its extra slashes as picked, though it is recognised as the
  // default.
  const std::vector<Case> cases = {
      {"another folder", other, other.string(), other.string()},
      {"cancelled", std::nullopt, "null", other.string()},
      {"the default folder written differently", fs::path(downloads.string() + "//"),
       downloads.string() + "//", std::nullopt},
      {"not UTF-8", folder / "bad\xff", "下载路径包含无法识别的字符", std::nullopt},
      {"relative", fs::path("Downloads"), "请选择有效的文件夹", std::nullopt},
      {"missing", folder / "missing", "无法写入该文件夹，请选择其他位置", std::nullopt},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    Result<std::optional<std::string>> answer =
        download::change_download_directory(*context, false, picks(one.picked));
    const std::string outcome = !answer ? answer.error() : *answer ? **answer : "null";
    EXPECT_EQ(outcome, one.outcome);
    EXPECT_EQ(setting(), one.setting);
    EXPECT_TRUE(probes(other).empty());
    EXPECT_TRUE(probes(downloads).empty());
  }
}

TEST_F(Folders, PickerStartsInTheCurrentFolderWhileItExists) {
  const fs::path current = folder / "Current";
  fs::create_directories(current);
  {
    auto guard = storage->lock();
    ASSERT_TRUE((*guard)->set_download_directory(current.string()));
  }
  ASSERT_TRUE(download::change_download_directory(*context, false, picks(std::nullopt)));
  // Both pickers are cancelled, so the setting keeps naming this folder; once the folder is gone,
  // the start becomes nullopt.
  fs::remove(current);
  ASSERT_TRUE(download::change_download_directory(*context, false, picks(std::nullopt)));
  EXPECT_EQ(picker_starts, (std::vector<std::optional<fs::path>>{current, std::nullopt}));
}

TEST_F(Folders, VolumeFailuresAreReportedAndLeaveNoProbe) {
  const fs::path other = folder / "Other";
  fs::create_directories(other);
  const download::Disk real = download::Disk::real();
  // Builds a replacement for the operations that take one path. Hard links take two, so those
  // cases write their own lambda.
  const auto refuse = [](std::errc code) {
    return [code](const fs::path&) { return std::make_error_code(code); };
  };
  struct Case {
    std::string name;
    std::function<void(download::Disk&)> break_it;
    std::string sentence;
  };
  const std::vector<Case> cases = {
      {"probe folder",
       [&](download::Disk& disk) { disk.make_folder = refuse(std::errc::read_only_file_system); },
       "无法写入该文件夹，请选择其他位置"},
      {"test file",
       [&](download::Disk& disk) { disk.make_empty_file = refuse(std::errc::no_space_on_device); },
       "无法写入该文件夹，请选择其他位置"},
      {"no hard links",
       [](download::Disk& disk) {
         disk.hard_link = [](const fs::path&, const fs::path&) {
           return std::make_error_code(std::errc::operation_not_permitted);
         };
       },
       "无法保存，请确认下载文件夹支持硬链接并且有写入权限"},
      {"every name taken",
       [](download::Disk& disk) {
         // With each name reported as taken, the search for a free one has to give up, and that
         // has a sentence of its own, apart from a volume that refuses links.
         disk.hard_link = [](const fs::path&, const fs::path&) {
           return std::make_error_code(std::errc::file_exists);
         };
       },
       "同名文件过多"},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    // Starts from the working disk again, so that a case does not inherit the operation broken by
    // the one before it.
    context->disk = real;
    one.break_it(context->disk);
    Result<std::optional<std::string>> answer =
        download::change_download_directory(*context, false, picks(other));
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), one.sentence);
    EXPECT_EQ(setting(), std::nullopt);
    EXPECT_TRUE(probes(other).empty());
  }
}

TEST(FolderCompare, ComponentByComponent) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Extra slashes and single dots do not matter, while letter case does. A double dot is not
  // resolved, so /a/../b differs from /b; if /a is a symbolic link, the two can indeed be
  // different places.
  const std::vector<Case> cases = {
      {"/a/b", "/a/b/", true},   {"/a//b", "/a/b", true},  {"/a/./b", "/a/b", true},
      {"/a/B", "/a/b", false},   {"/a/../b", "/b", false}, {"/a/b", "a/b", false},
      {"/a/b/c", "/a/b", false},
  };
  for (const Case& one : cases)
    EXPECT_EQ(download::same_folder(one.a, one.b), one.same) << one.a << " " << one.b;
}

}  // namespace
