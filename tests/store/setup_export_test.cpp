/*
 * Checks the export of a setup list, from the bytes of the document to the file in the download
 * folder. export_file answers the path that it wrote, and the tests compare this with what is
 * really in a temporary folder. The failure tests bring about a full set of names, failing writes
 * and unusable folders, and most of them also check that nothing was left behind.
 */
#include "store/setup_export.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write(const fs::path& path, const std::string& text) {
  // The stream is a temporary, so the file is flushed and closed by the end of the statement and
  // can be read at once.
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order, so the names are sorted for comparison.
  std::sort(names.begin(), names.end());
  return names;
}

bool has_temporary_file(const fs::path& folder) {
  for (const auto& name : entries(folder)) {
    if (name.rfind(".tmp", 0) == 0) return true;
  }
  return false;
}

TEST(SetupExport, DocumentBytes) {
  struct Case {
    SetupList list;
    std::string bytes;
  };
  // The keys are in alphabetical order with two spaces of indent and no newline at the end. The id
  // of the list, 7 or 8 here, does not appear.
  const Case cases[] = {
      {{7, "装机 \"必备\"", {"acme/Rocket", "listed/Project"}},
       "{\n"
       "  \"format\": \"tavelo-setup\",\n"
       "  \"name\": \"装机 \\\"必备\\\"\",\n"
       "  \"repos\": [\n"
       "    \"acme/Rocket\",\n"
       "    \"listed/Project\"\n"
       "  ],\n"
       "  \"version\": 1\n"
       "}"},
      {{8, "Empty", {}},
       "{\n"
       "  \"format\": \"tavelo-setup\",\n"
       "  \"name\": \"Empty\",\n"
       "  \"repos\": [],\n"
       "  \"version\": 1\n"
       "}"},
  };
  for (const auto& c : cases) EXPECT_EQ(setup_lists::export_document(c.list), c.bytes);
}

TEST(SetupExport, FileNameStems) {
  struct Case {
    std::string name;
    std::string file;
  };
  // Letters and digits of other scripts, spaces, "-" and "_" are kept. Each other character
  // becomes one underscore, counted by character and not by byte: the emoji takes four bytes but
  // gives a single "_".
  const Case cases[] = {
      {"开发工具", "Tavelo-开发工具.json"},
      {"Work/Home: Mac", "Tavelo-Work_Home_ Mac.json"},
      {"Ünï-cödé_名 ٣2", "Tavelo-Ünï-cödé_名 ٣2.json"},
      {"a.b", "Tavelo-a_b.json"},
      {"😀x😀", "Tavelo-_x_.json"},
      {"..", "Tavelo-__.json"},
  };
  for (const auto& c : cases) {
    testkit::TempDir folder;
    auto written = setup_lists::export_file({1, c.name, {"a/b"}}, folder.path());
    ASSERT_TRUE(written) << c.name << ": " << written.error();
    EXPECT_EQ(*written, (folder / c.file).string());
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{c.file});
  }
}

TEST(SetupExport, ExportingAgainTakesTheNextFreeNameAndReplacesNothing) {
  testkit::TempDir folder;
  const SetupList list{1, "开发工具", {"a/b"}};
  // The file of someone else occupies number 1, so the first export takes the plain name and the
  // second has to skip to number 2.
  write(folder / "Tavelo-开发工具 (1).json", "mine");
  auto first = setup_lists::export_file(list, folder.path());
  auto second = setup_lists::export_file(list, folder.path());
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, (folder / "Tavelo-开发工具.json").string());
  EXPECT_EQ(*second, (folder / "Tavelo-开发工具 (2).json").string());
  EXPECT_EQ(contents(*second), setup_lists::export_document(list));
  EXPECT_EQ(contents(folder / "Tavelo-开发工具 (1).json"), "mine");
  EXPECT_FALSE(has_temporary_file(folder.path()));
}

TEST(SetupExport, GivesUpAfterAThousandNames) {
  testkit::TempDir folder;
  write(folder / "Tavelo-List.json", "0");
  // With the plain name this makes 1000 occupied names, the whole range that export_file tries.
  for (int n = 1; n <= 999; ++n) {
    write(folder / ("Tavelo-List (" + std::to_string(n) + ").json"), std::to_string(n));
  }
  auto written = setup_lists::export_file({1, "List", {}}, folder.path());
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), "下载目录中的同名文件过多");
  EXPECT_EQ(entries(folder.path()).size(), 1000u);
  // The failed export must also clear away any temporary file it made.
  EXPECT_FALSE(has_temporary_file(folder.path()));
  EXPECT_EQ(contents(folder / "Tavelo-List (999).json"), "999");
}

TEST(SetupExport, CreatesAMissingFolder) {
  testkit::TempDir root;
  const auto folder = root / "Downloads" / "Tavelo";
  auto written = setup_lists::export_file({1, "List", {}}, folder);
  ASSERT_TRUE(written) << written.error();
  EXPECT_EQ(*written, (folder / "Tavelo-List.json").string());
}

// Holds the file-size limit of the process at zero, so that every write fails.
class NoFileSpace {
 public:
  NoFileSpace() {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error instead.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved_;
    // Only the soft limit drops to zero. The hard limit stays, so the destructor may raise the
    // soft one again without privileges.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~NoFileSpace() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST(SetupExport, AFailedWriteLeavesNoFile) {
  testkit::TempDir folder;
  Result<std::string> written = fail("");
  {
    // The limit covers the whole process, so the block ends before the checks, whose output may
    // itself go to a file.
    NoFileSpace full;
    written = setup_lists::export_file({1, "List", {"a/b"}}, folder.path());
  }
  EXPECT_EQ(written.error(), "无法写入清单文件");
  EXPECT_TRUE(entries(folder.path()).empty());
}

TEST(SetupExport, AFolderThatCannotBeMade) {
  testkit::TempDir root;
  write(root / "file", "x");
  // A regular file stands where a folder is needed, once as the parent and once as the folder
  // itself.
  EXPECT_EQ(setup_lists::export_file({1, "List", {}}, root / "file" / "sub").error(),
            "无法创建下载目录");
  EXPECT_EQ(setup_lists::export_file({1, "List", {}}, root / "file").error(), "无法创建下载目录");
}

TEST(SetupExport, AFolderThatCannotBeWritten) {
  testkit::TempDir root;
  // The superuser can write despite the permission bits, so the expected failure would not occur.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  const auto locked = root / "locked";
  fs::create_directory(locked);
  // The folder can be listed and entered, but no file can be created in it.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(setup_lists::export_file({1, "List", {}}, locked).error(), "无法写入下载目录");
  // Full rights come back before the listing, and also so that the temporary folder can be removed
  // afterwards.
  fs::permissions(locked, fs::perms::owner_all);
  EXPECT_TRUE(entries(locked).empty());
}

}  // namespace
