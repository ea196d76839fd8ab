#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "json/strict.h"

namespace testkit {

// The "mac" member of the test programs' configuration: `sysctl` and `open` stand in for the
// machine's programs, there is no Homebrew, and the applications folder is in `folder`.
inline json::Value mac_config(const std::filesystem::path& folder, const std::string& sysctl,
                              json::Value open) {
  return json::Value{{"sysctl", sysctl},
                     {"brew_arm64", (folder / "no-brew").string()},
                     {"brew_x64", (folder / "no-brew").string()},
                     {"applications", (folder / "Applications").string()},
                     {"open", std::move(open)}};
}

}  // namespace testkit
