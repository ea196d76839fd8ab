/*
 * Checks where the downloads folder is found, using a temporary home and a user-dirs.dirs file
 * written afresh for the cases that have one. The lookup reads the process environment, so
 * Variable objects set HOME and XDG_CONFIG_HOME and put the old values back when their scope ends.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's duration, or removes it; restores it after.
class Variable {
 public:
  // The old value is copied before the change, since setenv() may invalidate the pointer getenv()
  // gave. An empty saved_ means the variable was not set, which differs from being set to "".
  Variable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A copy would restore the variable a second time, at the end of its own scope.
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;
  ~Variable() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(UserFolders, TheDownloadsFolderComesFromUserDirsWhenItNamesOne) {
  testkit::TempDir home;
  struct Case {
    const char* name;
    bool own_config_folder;           // XDG_CONFIG_HOME set, else ~/.config
    std::optional<std::string> file;  // user-dirs.dirs, none for no file
    fs::path expected;
  };
  // An entry counts if its value is quoted and is absolute or starts with $HOME. Otherwise the
  // result falls back to Downloads under home, just as with no file.
  const Case cases[] = {
      {"no file", false, std::nullopt, home / "Downloads"},
      {"under home", false, "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n",
       home / "Téléchargements"},
      {"among comments and other folders", true,
       "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
       "XDG_DOWNLOAD_DIR=\"$HOME/下载\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n",
       home / "下载"},
      {"absolute", true, "XDG_DOWNLOAD_DIR=\"/srv/incoming\"\n", "/srv/incoming"},
      {"relative is ignored", false, "XDG_DOWNLOAD_DIR=\"incoming\"\n", home / "Downloads"},
      {"unquoted is ignored", false, "XDG_DOWNLOAD_DIR=$HOME/incoming\n", home / "Downloads"},
      {"no download entry", true, "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", home / "Downloads"},
  };
  const Variable home_variable("HOME", home.path().string());
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    const fs::path config = one.own_config_folder ? home / "config" : home / ".config";
    // Both possible places are emptied, so a file left by an earlier case can't answer for this
    // one.
    fs::remove_all(home / "config");
    fs::remove_all(home / ".config");
    // Without a config folder of its own, the case removes the variable, so that a value from the
    // environment running the tests can't steer the lookup away from ~/.config.
    const Variable config_variable(
        "XDG_CONFIG_HOME",
        one.own_config_folder ? std::optional<std::string>(config.string()) : std::nullopt);
    if (one.file) testkit::write_file(config / "user-dirs.dirs", *one.file);
    const Result<fs::path> folder = platform::downloads_folder();
    ASSERT_TRUE(folder) << folder.error();
    EXPECT_EQ(*folder, one.expected);
  }
}

TEST(UserFolders, WithoutAHomeThereIsNoDownloadsFolder) {
  const Variable home_variable("HOME", std::nullopt);
  const Result<fs::path> folder = platform::downloads_folder();
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error(), "No home folder is set (HOME is missing)");
}

}  // namespace
