#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "download/macos_machine.h"
#include "project/release.h"
#include "runtime/result.h"
#include "store/software_history.h"

namespace software {

// What a software action uses of the shared state.
struct Actions {
  const macos::Mac& mac;
  std::string_view architecture;
  // The release the user confirmed for a repository within the approval window, or the
  // window's refusal. Called without any lock held.
  std::function<Result<Release>(std::string_view repo)> approved;
  // Whether a repository belongs to the project index.
  std::function<bool(std::string_view repo)> is_project;
};

// Carries out one action once its admission checks passed: proves that the Mac is still in the
// state the interface showed (`version`: the installed version it showed, or none for "not
// installed"), then reveals the bundle for an uninstall, or installs or upgrades the cask with
// Homebrew behind a release confirmed within 900 s. Blocking; runs Homebrew without a time
// limit.
Status apply(const Actions& actions, std::string_view repo,
             const std::optional<std::string>& version, Operation operation);

}  // namespace software
