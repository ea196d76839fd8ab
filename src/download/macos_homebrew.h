#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "download/macos_machine.h"
#include "runtime/result.h"

namespace macos {

// Repository full name to cask name, in byte order of the repository (upper case first).
using PackageMap = std::map<std::string, std::string>;

// Homebrew is looked up again at every call, so installing or removing it while the program runs
// takes effect at the next call. `architecture` is the machine's word ("ARM64" or "x64").

// The Homebrew executable for the architecture: the Apple-silicon path for "ARM64", else the
// Intel path. Nothing else is searched.
const std::filesystem::path& brew_path(const Mac& mac, std::string_view architecture);

// True when the Homebrew executable is a regular file (symbolic links followed).
bool homebrew_present(const Mac& mac, std::string_view architecture);

// The brew path without its last two components; nothing when either has no parent.
std::optional<std::filesystem::path> homebrew_prefix(const std::filesystem::path& brew);

// Every row of the cask table, or the empty map when Homebrew is absent.
PackageMap packages(const Mac& mac, std::string_view architecture);

// True when Homebrew has installed the repository's cask: its Caskroom folder holds a
// ".metadata" folder.
bool managed(const Mac& mac, std::string_view architecture, std::string_view repo);

// Installs (or, with `upgrade`, upgrades) the repository's cask with Homebrew and waits for it
// however long it takes. Blocking; brew's output never reaches the caller.
Status install(const Mac& mac, std::string_view architecture, std::string_view repo, bool upgrade);

}  // namespace macos
