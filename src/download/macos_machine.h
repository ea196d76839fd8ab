#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace macos {

// A program together with the arguments that always come first.
struct Command {
  std::filesystem::path program;
  std::vector<std::string> arguments;
};

// The outside programs and folders this program uses on the Mac, kept as data so the same code
// runs against the real ones, the Linux stand-ins and the fakes of the tests.
struct Mac {
  // Answers "-n hw.optional.arm64" with "1" on Apple silicon.
  std::filesystem::path sysctl;
  // Where Homebrew lives on Apple silicon and on Intel Macs.
  std::filesystem::path brew_arm64;
  std::filesystem::path brew_x64;
  // Hands a web address, a disk image or a folder to the system and returns once it is handed
  // over; the item comes after the leading arguments.
  Command open;
  // Shows an item selected in its folder: with none, the opener with "-R" does it (Finder); with
  // one, the freedesktop file-manager call that takes the item's file address, falling back to
  // opening the containing folder.
  std::optional<Command> show_items;
  // The system-wide application folder and the user's home folder (when known), whose
  // "Applications" folder is searched after it.
  std::filesystem::path applications;
  std::optional<std::filesystem::path> home;

  // The programs and folders of macOS.
  static Mac macos(std::optional<std::filesystem::path> home);
  // The Linux stand-ins: the sysctl stand-in built next to the running program, `gio open`, and
  // the file manager's ShowItems call over the session bus.
  static Mac linux_host(const std::filesystem::path& program_folder,
                        std::optional<std::filesystem::path> home);
};

// The Mac of this process: the real programs on macOS, the stand-ins elsewhere; the home
// folder from HOME when that is an absolute path. Built once; safe from any thread.
const Mac& host();

// "/Applications", then the home folder's "Applications" when the home folder is known.
std::vector<std::filesystem::path> application_folders(const Mac& mac);

}  // namespace macos
