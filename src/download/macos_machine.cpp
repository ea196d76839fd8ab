/*
 * Builds the table of outside programs and folders that the other macOS code takes as a parameter.
 * host picks the variant at compile time, fills in what the environment and the running executable
 * tell, and keeps the result for the life of the process. A later change of HOME therefore has no
 * effect on it.
 */
#include "download/macos_machine.h"

#include <cstdlib>
#include <system_error>
#include <utility>

namespace macos {
namespace {

std::optional<std::filesystem::path> home_from_environment() {
  const char* value = std::getenv("HOME");
  // An unset, empty or relative HOME, such as "work", counts as no home folder; a relative one
  // would make the search depend on the current directory.
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

#if !defined(__APPLE__)
// The folder of the running executable, or an empty path when it cannot be read.
std::filesystem::path running_program_folder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // linux_host tests for this empty path and then leaves sysctl empty, so detect_architecture ends
  // up answering "x64".
  if (error) return {};
  return program.parent_path();
}
#endif

}  // namespace

Mac Mac::macos(std::optional<std::filesystem::path> home) {
  return Mac{
      .sysctl = "/usr/sbin/sysctl",
      .brew_arm64 = "/opt/homebrew/bin/brew",
      .brew_x64 = "/usr/local/bin/brew",
      .open = Command{"/usr/bin/open", {}},
      .show_items = std::nullopt,
      .applications = "/Applications",
      .home = std::move(home),
  };
}

Mac Mac::linux_host(const std::filesystem::path& program_folder,
                    std::optional<std::filesystem::path> home) {
  // Starts from the macOS values, so the Homebrew paths and "/Applications" stay the same on
  // Linux; only the three programs below are replaced.
  Mac mac = macos(std::move(home));
  // Without a known folder the stand-in cannot be found; an empty path never starts.
  mac.sysctl = program_folder.empty() ? std::filesystem::path() : program_folder / "tavelo-sysctl";
  mac.open = Command{"/usr/bin/gio", {"open"}};
  mac.show_items = Command{
      "/usr/bin/gdbus",
      {"call", "--session", "--dest", "org.freedesktop.FileManager1", "--object-path",
       "/org/freedesktop/FileManager1", "--method", "org.freedesktop.FileManager1.ShowItems"}};
  return mac;
}

const Mac& host() {
#if defined(__APPLE__)
  static const Mac mac = Mac::macos(home_from_environment());
#else
  static const Mac mac = Mac::linux_host(running_program_folder(), home_from_environment());
#endif
  return mac;
}

std::vector<std::filesystem::path> application_folders(const Mac& mac) {
  std::vector<std::filesystem::path> folders{mac.applications};
  // The order matters to find_bundles, where a later folder's bundle replaces an earlier one.
  if (mac.home) folders.push_back(*mac.home / "Applications");
  return folders;
}

}  // namespace macos
