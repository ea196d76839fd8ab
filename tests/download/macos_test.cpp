/*
 * Runs the macOS parts of the downloader against small shell scripts, so a test can choose how
 * sysctl, brew and the openers answer and then read back the arguments they received. The usual
 * path is to build a macos::Mac, point some of its programs into a temporary folder, call one
 * function of the macos namespace, and compare the returned value with the script's call log. In a
 * log entry every argument stands in its own square brackets, which shows where one argument ends
 * and the next begins. Error sentences are compared whole, so changing a text in the program means
 * changing it here too.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "download/macos_architecture.h"
#include "download/macos_casks.h"
#include "download/macos_homebrew.h"
#include "download/macos_machine.h"
#include "download/macos_open.h"
#include "platform/process.h"
#include "support/fake_program.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using testkit::FakeProgram;
using testkit::read_lines;
using testkit::write_file;
using testkit::write_script;

// --- the architecture word ---

macos::Mac mac_with_sysctl(const fs::path& sysctl) {
  // Passing nullopt means no home folder. Only sysctl is replaced; brew and the opener keep their
  // system paths, so the result suits architecture detection and nothing that would start those
  // programs.
  macos::Mac mac = macos::Mac::macos(std::nullopt);
  mac.sysctl = sysctl;
  return mac;
}

// The word is "ARM64" only when the program exits with 0 and its standard output starts with "1".
// That is why "10" still counts, while " 1", a "1" on standard error, and a "1" followed by exit 1
// or a kill all give "x64".
TEST(Architecture, WordFromTheSysctlAnswer) {
  struct Case {
    std::string body;  // empty: no such program
    std::string_view expected;
  };
  const Case cases[] = {
      {"printf 1", "ARM64"},
      {"echo 1", "ARM64"},
      {"printf 10", "ARM64"},
      {"printf 0", "x64"},
      {"echo 0", "x64"},
      {"printf ''", "x64"},
      {"printf garbage", "x64"},
      {"printf ' 1'", "x64"},
      {"printf 1 >&2", "x64"},
      {"printf 1; exit 1", "x64"},
      {"echo 'unknown oid' >&2; exit 1", "x64"},
      {"printf 1; kill -9 $$", "x64"},
      {"", "x64"},
  };
  for (const Case& c : cases) {
    testkit::TempDir dir;
    std::optional<FakeProgram> sysctl;
    // An empty body creates no file, which covers a program that cannot be started at all.
    if (!c.body.empty()) sysctl.emplace(dir / "sysctl", c.body);
    EXPECT_EQ(macos::detect_architecture(mac_with_sysctl(dir / "sysctl")), c.expected) << c.body;
    if (sysctl) {
      // Exactly one call is expected even in the failing cases, so detection does not retry.
      EXPECT_EQ(sysctl->calls(), std::vector<std::string>{"[-n][hw.optional.arm64]"});
    }
  }
}

// The expected word is fixed by the architecture the test is compiled for, and the real program
// named by the build macro has to agree with it.
TEST(Architecture, TheStandInAnswersForThisMachine) {
#if defined(__aarch64__)
  constexpr std::string_view expected = "ARM64";
#else
  constexpr std::string_view expected = "x64";
#endif
  const fs::path standin = TAVELO_SYSCTL_STANDIN;
  // linux_host takes the folder and appends the program name itself, so the parent path is passed
  // here, not the program.
  const macos::Mac mac = macos::Mac::linux_host(standin.parent_path(), std::nullopt);
  EXPECT_EQ(macos::detect_architecture(mac), expected);
  // An unknown name has to fail. A program that answered every name with success would hide a
  // misspelt argument.
  EXPECT_FALSE(platform::run_and_capture(standin, {"-n", "hw.optional.unknown"}).succeeded());
}

TEST(Architecture, TheCellDetectsOnceForAllThreads) {
  testkit::TempDir dir;
  const FakeProgram sysctl(dir / "sysctl", "printf 1");
  macos::ArchitectureCell cell(mac_with_sysctl(sysctl.path()));
  // The vector gets its full size before any thread starts, so the captured references stay valid,
  // and each thread writes only its own element, so no lock is needed.
  std::vector<std::string_view> words(8);
  std::vector<std::thread> threads;
  for (std::string_view& word : words) threads.emplace_back([&cell, &word] { word = cell.get(); });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(words, std::vector<std::string_view>(8, "ARM64"));
  // From here on a fresh run would answer "x64". Still getting "ARM64" shows that the cell keeps
  // its first answer, and the single logged call shows that the eight threads shared one run.
  write_script(sysctl.path(), "printf 0");
  EXPECT_EQ(cell.get(), "ARM64");
  EXPECT_EQ(sysctl.calls().size(), 1u);
}

// --- Homebrew ---

enum class Brew { absent, succeeds, fails, killed, not_executable, directory, link };
// What is found at `.metadata` inside a cask's folder. With `none` the cask folder itself still
// exists, and `link` is a symbolic link to a folder elsewhere.
enum class Metadata { none, folder, file, link };

// A Mac whose two Homebrew locations and Caskroom live in a temporary folder.
class FakeHomebrew {
 public:
  // Only sets the paths. Nothing exists on disk until place() is called, so an untouched location
  // behaves like an absent brew.
  FakeHomebrew() {
    mac.brew_arm64 = dir / "arm" / "bin" / "brew";
    mac.brew_x64 = dir / "intel" / "bin" / "brew";
  }

  // Puts a brew of the given kind at `path`; its calls go to a log next to it.
  void place(const fs::path& path, Brew kind) {
    // Only the kinds built with a FakeProgram keep a log, and one such program is held at a time:
    // placing a second scripted brew replaces the first, and brew_calls() then reports the later
    // one.
    switch (kind) {
      case Brew::absent:
        return;
      case Brew::succeeds:
        brew_.emplace(path);
        return;
      case Brew::fails:
        brew_.emplace(path, "echo 'Error: download failed' >&2; exit 1");
        return;
      case Brew::killed:
        // `$$` is the shell's own process id, so the script ends by a signal and leaves no exit
        // code of its own.
        brew_.emplace(path, "kill -9 $$");
        return;
      case Brew::not_executable:
        // The file exists but cannot be started, which separates "brew is present" from "brew can
        // run".
        write_file(path, "#!/bin/sh\nexit 0\n");
        return;
      case Brew::directory:
        fs::create_directories(path);
        return;
      case Brew::link:
        // The real program sits in another folder and `path` is a symbolic link to it. The parent
        // folder has to be made first, because create_symlink does not create it.
        brew_.emplace(dir / "Cellar" / "brew");
        fs::create_directories(path.parent_path());
        fs::create_symlink(brew_->path(), path);
        return;
    }
  }

  // A Caskroom folder for the cask under the prefix of the Apple-silicon brew.
  void caskroom(std::string_view cask, Metadata metadata) {
    // This must match the prefix derived from brew_arm64: dropping "bin/brew" from arm/bin/brew
    // leaves arm, and the Caskroom lies directly below that.
    const fs::path folder = dir / "arm" / "Caskroom" / cask;
    fs::create_directories(folder);
    switch (metadata) {
      case Metadata::none:
        return;
      case Metadata::folder:
        fs::create_directories(folder / ".metadata");
        return;
      case Metadata::file:
        write_file(folder / ".metadata", "");
        return;
      case Metadata::link:
        fs::create_directories(dir / "elsewhere");
        fs::create_directory_symlink(dir / "elsewhere", folder / ".metadata");
        return;
    }
  }

  // An empty result means either that brew was not called or that no scripted brew was placed.
  std::vector<std::string> brew_calls() const {
    return brew_ ? brew_->calls() : std::vector<std::string>{};
  }

  // `dir` is declared first so that it exists before the paths are built from it, and it is
  // destroyed last, after the program inside it.
  testkit::TempDir dir;
  macos::Mac mac = macos::Mac::macos(std::nullopt);

 private:
  std::optional<FakeProgram> brew_;
};

TEST(Homebrew, PathAndPrefixFollowTheArchitecture) {
  const macos::Mac real = macos::Mac::macos(std::nullopt);
  EXPECT_EQ(macos::brew_path(real, "ARM64"), "/opt/homebrew/bin/brew");
  EXPECT_EQ(macos::brew_path(real, "x64"), "/usr/local/bin/brew");

  // The prefix is the folder two levels above brew. "/bin/brew" gives "/", but "/brew" lies
  // directly in the root, so there is no second level to go up and the result is empty.
  const std::pair<fs::path, std::optional<fs::path>> prefixes[] = {
      {"/opt/homebrew/bin/brew", fs::path("/opt/homebrew")},
      {"/usr/local/bin/brew", fs::path("/usr/local")},
      {"/bin/brew", fs::path("/")},
      {"/brew", std::nullopt},
      {"/", std::nullopt},
  };
  for (const auto& [brew, prefix] : prefixes) {
    EXPECT_EQ(macos::homebrew_prefix(brew), prefix) << brew;
  }
}

// The list is all or nothing: every row of casks(), or an empty map. Only the brew belonging to
// the given architecture counts, so a working Intel brew does not help "ARM64". The file need not
// be executable and may be reached through a link, but a folder at that path does not count.
TEST(Homebrew, PackagesListEveryRowOnlyWhenTheBrewOfThisArchitectureIsAFile) {
  struct Case {
    Brew arm;
    Brew intel;
    bool listed;
  };
  const Case cases[] = {
      {Brew::absent, Brew::absent, false},        {Brew::absent, Brew::succeeds, false},
      {Brew::directory, Brew::absent, false},     {Brew::succeeds, Brew::absent, true},
      {Brew::not_executable, Brew::absent, true}, {Brew::link, Brew::absent, true},
  };
  for (const Case& c : cases) {
    FakeHomebrew home;
    home.place(home.mac.brew_arm64, c.arm);
    home.place(home.mac.brew_x64, c.intel);
    EXPECT_EQ(macos::packages(home.mac, "ARM64").size(), c.listed ? macos::casks().size() : 0u);
    EXPECT_EQ(macos::homebrew_present(home.mac, "ARM64"), c.listed);
  }
}

TEST(Homebrew, PackageMapIsInByteOrderOfTheRepository) {
  FakeHomebrew home;
  home.place(home.mac.brew_x64, Brew::succeeds);
  const macos::PackageMap map = macos::packages(home.mac, "x64");
  std::vector<std::string> order;
  for (const auto& [repo, cask] : map) order.push_back(repo);
  // The number is the size of the cask table and has to change when a row is added or removed.
  EXPECT_EQ(order.size(), 48u);
  // Strings compare byte by byte, so upper-case owners come first: "Automattic/harper" sorts
  // before "iina/iina".
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  // Pairs chosen mostly because the cask name cannot be worked out from the repository name, such
  // as "macvim-app" for macvim or "sshfs-mac" for sshfs.
  const std::pair<std::string, std::string> telling[] = {
      {"iina/iina", "iina"},
      {"utmapp/UTM", "utm"},
      {"MonitorControl/MonitorControl", "monitorcontrol"},
      {"macvim-dev/macvim", "macvim-app"},
      {"libfuse/sshfs", "sshfs-mac"},
      {"google-deepmind/mujoco", "mujoco"},
      {"Automattic/harper", "harper-desktop"},
  };
  for (const auto& [repo, cask] : telling) EXPECT_EQ(map.at(repo), cask);
  EXPECT_TRUE(home.brew_calls().empty()) << "the table is never read from Homebrew";
}

// An app counts as managed when brew is a file, the repository is in the table with exactly this
// spelling, and the cask's folder holds a `.metadata` folder or a link to one. The folder is
// looked up by cask name, so "sshfs" does not satisfy libfuse/sshfs, whose cask is "sshfs-mac".
TEST(Homebrew, ManagedNeedsTheCaskroomMetadataFolder) {
  struct Case {
    Brew brew;
    std::string_view cask;
    Metadata metadata;
    std::string repo;
    bool expected;
  };
  const Case cases[] = {
      {Brew::succeeds, "iina", Metadata::folder, "iina/iina", true},
      {Brew::succeeds, "iina", Metadata::link, "iina/iina", true},
      {Brew::succeeds, "iina", Metadata::none, "iina/iina", false},
      {Brew::succeeds, "iina", Metadata::file, "iina/iina", false},
      {Brew::succeeds, "iina", Metadata::folder, "IINA/iina", false},
      {Brew::succeeds, "sshfs", Metadata::folder, "libfuse/sshfs", false},
      {Brew::succeeds, "sshfs-mac", Metadata::folder, "libfuse/sshfs", true},
      {Brew::succeeds, "iina", Metadata::folder, "unknown/iina", false},
      {Brew::absent, "iina", Metadata::folder, "iina/iina", false},
      {Brew::directory, "iina", Metadata::folder, "iina/iina", false},
  };
  for (const Case& c : cases) {
    FakeHomebrew home;
    home.place(home.mac.brew_arm64, c.brew);
    home.caskroom(c.cask, c.metadata);
    EXPECT_EQ(macos::managed(home.mac, "ARM64", c.repo), c.expected) << c.repo << " " << c.cask;
    EXPECT_FALSE(macos::managed(home.mac, "x64", c.repo)) << "no Intel brew";
  }
}

// Install and upgrade differ when brew is missing. An install says that Homebrew was not found,
// while an upgrade says that there is no cask record, the same sentence as for an app that was
// installed by hand.
TEST(Homebrew, InstallAndUpgradeAnswers) {
  // Shared by the brew that exits with 1 and the one ended by a signal: in both cases it started
  // but did not finish. A brew that cannot be started has a sentence of its own.
  constexpr std::string_view unfinished =
      "Homebrew 未完成操作，请检查网络及安装权限。手动安装的应用请下载新版更新。";
  struct Case {
    std::string repo;
    bool upgrade;
    Brew arm;
    Brew intel;
    Metadata metadata;       // of the repository's cask folder
    std::string_view error;  // empty: success
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"iina/iina",
       false,
       Brew::succeeds,
       Brew::absent,
       Metadata::none,
       "",
       {"[install][--cask][iina]"}},
      {"macvim-dev/macvim",
       true,
       Brew::succeeds,
       Brew::absent,
       Metadata::folder,
       "",
       {"[upgrade][--cask][macvim-app]"}},
      {"IINA/iina",
       false,
       Brew::succeeds,
       Brew::absent,
       Metadata::folder,
       "此应用暂不支持 Homebrew",
       {}},
      {"owner/unknown",
       true,
       Brew::succeeds,
       Brew::absent,
       Metadata::folder,
       "此应用暂不支持 Homebrew",
       {}},
      {"macvim-dev/macvim",
       true,
       Brew::succeeds,
       Brew::absent,
       Metadata::none,
       "未找到 Homebrew Cask 安装记录，请手动下载新版",
       {}},
      {"macvim-dev/macvim",
       true,
       Brew::absent,
       Brew::absent,
       Metadata::folder,
       "未找到 Homebrew Cask 安装记录，请手动下载新版",
       {}},
      {"iina/iina", false, Brew::absent, Brew::absent, Metadata::none, "未找到 Homebrew", {}},
      {"iina/iina", false, Brew::directory, Brew::absent, Metadata::none, "未找到 Homebrew", {}},
      {"iina/iina", false, Brew::absent, Brew::succeeds, Metadata::none, "未找到 Homebrew", {}},
      {"utmapp/UTM",
       false,
       Brew::fails,
       Brew::absent,
       Metadata::none,
       unfinished,
       {"[install][--cask][utm]"}},
      {"utmapp/UTM",
       true,
       Brew::killed,
       Brew::absent,
       Metadata::folder,
       unfinished,
       {"[upgrade][--cask][utm]"}},
      {"utmapp/UTM",
       false,
       Brew::not_executable,
       Brew::absent,
       Metadata::none,
       "无法启动 Homebrew",
       {}},
  };
  for (const Case& c : cases) {
    FakeHomebrew home;
    home.place(home.mac.brew_arm64, c.arm);
    home.place(home.mac.brew_x64, c.intel);
    // A repository without a cask gets no folder, so its metadata column has no effect. The folder
    // is made even when brew is absent, which gives the row where a record exists but no brew
    // does.
    if (const auto cask = macos::cask_for(c.repo)) home.caskroom(*cask, c.metadata);
    const Status status = macos::install(home.mac, "ARM64", c.repo, c.upgrade);
    EXPECT_EQ(status.ok() ? std::string() : status.error(), c.error) << c.repo;
    // An empty list for a refused request shows that the refusal came before brew was run. For the
    // file that is not executable it is empty because nothing is logged there.
    EXPECT_EQ(home.brew_calls(), c.calls) << c.repo;
  }
}

// --- the system opener ---

// A Mac whose opener and file-manager call are fake programs; `linux_style` gives it the
// file-manager call, otherwise the opener selects with "-R".
class FakeOpener {
 public:
  // Members are initialised in the order they are declared, so `dir` must stay above `open_` and
  // `show_`, whose scripts are written into it.
  explicit FakeOpener(bool linux_style = false, const std::string& open_tail = "exit 0",
                      const std::string& show_tail = "exit 0")
      : open_(dir / "gio", open_tail), show_(dir / "gdbus", show_tail) {
    mac.open = macos::Command{
        open_.path(), linux_style ? std::vector<std::string>{"open"} : std::vector<std::string>{}};
    // The file-manager script exists in both styles but is connected only here. Without this
    // assignment show_items stays empty, and reveal has to use the opener.
    if (linux_style) mac.show_items = macos::Command{show_.path(), {"call", "--session"}};
  }

  std::vector<std::string> opened() const { return open_.calls(); }
  std::vector<std::string> shown() const { return show_.calls(); }

  testkit::TempDir dir;
  macos::Mac mac = macos::Mac::macos(std::nullopt);

 private:
  FakeProgram open_;
  FakeProgram show_;
};

// Turns success into an empty string, so that a table needs only one column for both outcomes.
std::string answer(const Status& status) {
  return status.ok() ? std::string() : status.error();
}

TEST(OpenGithub, OnlyAddressesOnTheWebSiteReachTheOpener) {
  constexpr std::string_view invalid = "无效的 GitHub 地址";
  // The search address holds spaces and shell characters and must arrive unchanged as one
  // argument. The last two rows give a length of 30 because a plain literal would end at the NUL:
  // the first would shrink to the 24 characters of ".../owner" and be accepted.
  const std::pair<std::string, std::string_view> cases[] = {
      {"https://github.com/owner/repo", ""},
      {"https://github.com/", ""},
      {"https://github.com/search?q=a b; rm -rf ~ $(id)", ""},
      {"https://github.com", invalid},
      {"http://github.com/owner/repo", invalid},
      {"HTTPS://github.com/owner/repo", invalid},
      {"https://GitHub.com/owner/repo", invalid},
      {"https://github.com.evil.example/owner", invalid},
      {"https://gitlab.com/owner/repo", invalid},
      {" https://github.com/owner/repo", invalid},
      {"", invalid},
      {std::string("https://github.com/owner\0/repo", 30), invalid},
      {std::string("https://github.com/owner/repo\0", 30), invalid},
  };
  for (const auto& [address, error] : cases) {
    const FakeOpener opener(true);
    EXPECT_EQ(answer(macos::open_github(opener.mac, Endpoints{}, address)), error) << address;
    const std::vector<std::string> expected =
        error.empty() ? std::vector<std::string>{"[open][" + address + "]"}
                      : std::vector<std::string>{};
    EXPECT_EQ(opener.opened(), expected) << address;
  }
}

// An opener that runs and fails gives the same sentence as one that cannot be started.
TEST(OpenGithub, AFailingOpenerIsReported) {
  const FakeOpener failing(false, "exit 1");
  EXPECT_EQ(answer(macos::open_github(failing.mac, Endpoints{}, "https://github.com/a/b")),
            "无法打开 GitHub，请检查系统默认浏览器");
  EXPECT_EQ(failing.opened(), std::vector<std::string>{"[https://github.com/a/b]"});

  FakeOpener missing;
  missing.mac.open.program = missing.dir / "no-such-opener";
  EXPECT_EQ(answer(macos::open_github(missing.mac, Endpoints{}, "https://github.com/a/b")),
            "无法打开 GitHub，请检查系统默认浏览器");
}

// The extension of the last path component must be ".dmg" in lower case. A file named just ".dmg"
// has no extension by the rules of std::filesystem, and a folder ending in ".dmg" does not count
// for the file inside it. The test creates none of these images, so existence is not part of the
// check.
TEST(LaunchUpdate, OnlyADiskImageIsOpened) {
  constexpr std::string_view failure = "无法打开更新磁盘映像，请在访达中查看";
  const std::pair<fs::path, bool> cases[] = {
      {"/tmp/updates/Tavelo-0.7.0-arm64.dmg", true},
      {"/tmp/up dates/a;b.dmg", true},
      {"/tmp/updates/Tavelo-0.7.0-arm64.DMG", false},
      {"/tmp/updates/Tavelo.dmg.zip", false},
      {"/tmp/updates/.dmg", false},
      {"/tmp/updates/dmg", false},
      {"/tmp/updates.dmg/Tavelo", false},
  };
  for (const auto& [image, opens] : cases) {
    const FakeOpener opener;
    EXPECT_EQ(answer(macos::launch_update(opener.mac, image)), opens ? "" : failure) << image;
    const std::vector<std::string> expected =
        opens ? std::vector<std::string>{"[" + image.string() + "]"} : std::vector<std::string>{};
    EXPECT_EQ(opener.opened(), expected) << image;
  }
  const FakeOpener failing(false, "exit 2");
  EXPECT_EQ(answer(macos::launch_update(failing.mac, "/tmp/Tavelo.dmg")), failure);
}

// Moves into a folder for the life of the value.
class WorkingFolder {
 public:
  // The working folder belongs to the whole process, so the old one is remembered here and
  // restored by the destructor.
  explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~WorkingFolder() { fs::current_path(previous_); }
  // A copy would restore the folder a second time, possibly after another change.
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  fs::path previous_;
};

// The two relative names do exist from the working folder, so they are refused for being relative
// and not for being missing. A link whose target is gone counts as missing.
TEST(Reveal, OnlyAnExistingAbsolutePathIsShown) {
  const FakeOpener opener;
  write_file(opener.dir / "Tavelo.dmg", "image");
  fs::create_symlink(opener.dir / "gone", opener.dir / "dangling");
  // Declared after `opener`, so the process leaves the temporary folder before that folder is
  // removed.
  const WorkingFolder here(opener.dir.path());
  for (const fs::path& path : {fs::path("Tavelo.dmg"), fs::path("./Tavelo.dmg"),
                               opener.dir / "missing.dmg", opener.dir / "dangling"}) {
    for (const bool select : {true, false}) {
      EXPECT_EQ(answer(macos::reveal(opener.mac, path, select)), "未找到文件，可能已被移动")
          << path;
    }
  }
  EXPECT_TRUE(opener.opened().empty());
}

// With `select` the opener gets "-R" before the path; without it, the path alone. A link is passed
// under its own name and not replaced by its target.
TEST(Reveal, FinderSelectsWithTheOpenerFlag) {
  const FakeOpener opener;
  const fs::path file = opener.dir / "a b; c.dmg";
  write_file(file, "image");
  fs::create_symlink(file, opener.dir / "link.dmg");
  EXPECT_TRUE(macos::reveal(opener.mac, file, true).ok());
  EXPECT_TRUE(macos::reveal(opener.mac, opener.dir.path(), false).ok());
  EXPECT_TRUE(macos::reveal(opener.mac, opener.dir / "link.dmg", true).ok());
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{
                                 "[-R][" + file.string() + "]",
                                 "[" + opener.dir.path().string() + "]",
                                 "[-R][" + (opener.dir / "link.dmg").string() + "]",
                             }));

  const FakeOpener failing(false, "exit 1");
  write_file(failing.dir / "x.dmg", "image");
  EXPECT_EQ(answer(macos::reveal(failing.mac, failing.dir / "x.dmg", true)),
            "无法在访达中显示文件");
}

// The file-manager call is tried first. If it fails, the folder holding the file is opened
// instead, and an error is returned only when both fail.
TEST(Reveal, TheFileManagerCallSelectsAndFallsBackToTheFolder) {
  struct Case {
    std::string open_tail;
    std::string show_tail;
    std::string_view error;
    bool folder_opened;
  };
  const Case cases[] = {
      {"exit 0", "exit 0", "", false},
      {"exit 0", "exit 1", "", true},
      {"exit 1", "exit 1", "无法在访达中显示文件", true},
  };
  for (const Case& c : cases) {
    const FakeOpener opener(true, c.open_tail, c.show_tail);
    const fs::path file = opener.dir / "下载" / "a b;'c%.dmg";
    write_file(file, "image");
    EXPECT_EQ(answer(macos::reveal(opener.mac, file, true)), c.error);
    // Each byte is encoded on its own: the two characters of the folder name are six UTF-8 bytes
    // and become six escapes, the space becomes %20, ";" %3B, "'" %27 and "%" %25. The quote has
    // to be encoded because the address is placed between single quotes in the call's list
    // argument.
    const std::string address =
        macos::file_address(opener.dir.path()) + "/%E4%B8%8B%E8%BD%BD/a%20b%3B%27c%25.dmg";
    EXPECT_EQ(opener.shown(), std::vector<std::string>{"[call][--session][['" + address + "']][]"});
    // The fallback receives the plain folder path, not the encoded address.
    const std::vector<std::string> folder{"[open][" + file.parent_path().string() + "]"};
    EXPECT_EQ(opener.opened(), c.folder_opened ? folder : std::vector<std::string>{});
  }

  // Without `select` the folder goes straight to the opener and the file-manager call is left out.
  const FakeOpener opener(true);
  EXPECT_TRUE(macos::reveal(opener.mac, opener.dir.path(), false).ok());
  EXPECT_EQ(opener.opened(),
            std::vector<std::string>{"[open][" + opener.dir.path().string() + "]"});
  EXPECT_TRUE(opener.shown().empty());
}

// Letters, digits, "/", "-", ".", "_" and "~" stay as they are in these cases; the other bytes
// become "%" and two upper-case hex digits.
TEST(Reveal, FileAddressesEncodeEveryByteOutsideTheSafeSet) {
  const std::pair<fs::path, std::string> cases[] = {
      {"/tmp/Tavelo-0.6.0_arm64~1.dmg", "file:///tmp/Tavelo-0.6.0_arm64~1.dmg"},
      {"/tmp/a b", "file:///tmp/a%20b"},
      {"/tmp/it's']", "file:///tmp/it%27s%27%5D"},
      {"/tmp/100%", "file:///tmp/100%25"},
      {"/tmp/思源", "file:///tmp/%E6%80%9D%E6%BA%90"},
      {"/tmp/a\\b\"c", "file:///tmp/a%5Cb%22c"},
  };
  for (const auto& [path, address] : cases) EXPECT_EQ(macos::file_address(path), address);
}

TEST(Mac, FoldersAndPrograms) {
  const macos::Mac mac = macos::Mac::macos(fs::path("/Users/someone"));
  EXPECT_EQ(mac.sysctl, "/usr/sbin/sysctl");
  EXPECT_EQ(mac.open.program, "/usr/bin/open");
  EXPECT_TRUE(mac.open.arguments.empty());
  EXPECT_FALSE(mac.show_items.has_value());
  // The system folder comes first, and the one in the home folder is added only when a home is
  // known.
  EXPECT_EQ(macos::application_folders(mac),
            (std::vector<fs::path>{"/Applications", "/Users/someone/Applications"}));
  EXPECT_EQ(macos::application_folders(macos::Mac::macos(std::nullopt)),
            std::vector<fs::path>{"/Applications"});

  const macos::Mac stand_in = macos::Mac::linux_host("/opt/tavelo", std::nullopt);
  EXPECT_EQ(stand_in.sysctl, "/opt/tavelo/tavelo-sysctl");
  EXPECT_EQ(stand_in.open.program, "/usr/bin/gio");
  EXPECT_EQ(stand_in.open.arguments, std::vector<std::string>{"open"});
  // This has to stop the test on failure, because the next line dereferences the optional.
  ASSERT_TRUE(stand_in.show_items.has_value());
  EXPECT_EQ(stand_in.show_items->arguments.back(), "org.freedesktop.FileManager1.ShowItems");
  EXPECT_EQ(stand_in.brew_arm64, "/opt/homebrew/bin/brew");
  EXPECT_EQ(stand_in.brew_x64, "/usr/local/bin/brew");
}

}  // namespace
