#pragma once

#include <optional>
#include <string_view>

namespace macos {

// One row of the built-in cask table: a repository's full name and the Homebrew cask that
// installs its application.
struct Cask {
  std::string_view repo;
  std::string_view cask;
};

// The built-in cask table, the only source of cask names. Cask names often differ from the
// repository's name part, so every row is written out; nothing is derived or read from Homebrew.
inline constexpr Cask CASKS[] = {
    {"iina/iina", "iina"},
    {"MonitorControl/MonitorControl", "monitorcontrol"},
    {"utmapp/UTM", "utm"},
    {"Automattic/harper", "harper-desktop"},
    {"google-deepmind/mujoco", "mujoco"},
    {"libfuse/sshfs", "sshfs-mac"},
    {"macvim-dev/macvim", "macvim-app"},
};

// The cask of a repository, matched byte for byte against the whole full name.
constexpr std::optional<std::string_view> cask_for(std::string_view repo) {
  for (const Cask& row : CASKS) {
    if (row.repo == repo) return row.cask;
  }
  return std::nullopt;
}

}  // namespace macos
