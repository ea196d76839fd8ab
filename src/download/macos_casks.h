#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace macos {

// One row of the built-in cask table: a repository's full name and the Homebrew cask that
// installs its application.
struct Cask {
  std::string repo;
  std::string cask;
};

// The built-in cask table, the only source of cask names, read once from the program's data.
// Cask names often differ from the repository's name part, so every row is written out; nothing
// is derived or read from Homebrew. Safe from any thread.
std::span<const Cask> casks();

// The cask of a repository, matched byte for byte against the whole full name.
std::optional<std::string_view> cask_for(std::string_view repo);

}  // namespace macos
