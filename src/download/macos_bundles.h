#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "download/macos_machine.h"
#include "runtime/result.h"

// The search for installed application bundles. Nothing is cached: every call lists the
// folders and reads the property lists again. Blocking (file system only); safe from any
// thread.
namespace macos {

// The text's Unicode alphanumeric characters (letters of any script and numeric characters),
// each replaced by its full lower-case mapping, in order; everything else is dropped.
std::string name_key(std::string_view text);

// The names under which a repository's application is expected in the application folders.
std::vector<std::string> bundle_names(std::string_view repo);

struct InstalledBundle {
  std::string version;  // empty when the bundle states none
  std::filesystem::path path;

  bool operator==(const InstalledBundle&) const = default;
};

// Repository full name to its bundle, in byte order of the repository.
using BundleMap = std::map<std::string, InstalledBundle>;
// Repository full name to its installed version.
using Versions = std::map<std::string, std::string>;

// Finds the bundles of the repositories among the direct entries of the folders. A later
// folder's bundle, and within a folder a later entry, replaces an earlier one. Unreadable
// folders, entries and property lists only hide that bundle.
BundleMap find_bundles(const std::vector<std::string>& repos,
                       const std::vector<std::filesystem::path>& folders);

// The installed versions of the repositories, searched in the machine's application folders.
Versions inventory(const Mac& mac, const std::vector<std::string>& repos);

// Shows the repository's installed bundle selected in its folder so that the user can remove
// it; the program deletes nothing. "未找到应用，请重新检查" when no bundle is found.
Status uninstall_entry(const Mac& mac, std::string_view repo);

}  // namespace macos
