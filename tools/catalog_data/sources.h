#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/result.h"

// The public sources the built-in data sets are made from, read as published.
namespace sources {

// One application of the open-source-mac-os-apps list that names a GitHub repository.
struct MacApp {
  std::string repo;  // owner "/" name, as the list writes it
  std::string title;
  std::string description;
  std::string icon;  // empty when the list gives none
  std::vector<std::string> screenshots;
  std::string site;
  std::string language;  // the first language the list names, empty when none
};

// One release file of a Scoop manifest.
struct ScoopFile {
  std::string url;
  std::string hash;
  std::string architecture;  // "64bit", "32bit", "arm64" or empty
};

// One Scoop Extras manifest whose files are GitHub release files.
struct Manifest {
  std::string manifest;  // file name without ".json"
  std::string version;
  std::string description;
  std::string homepage;
  std::string license;  // the SPDX text, or the identifier of a licence object
  std::string repo;
  std::vector<ScoopFile> files;
};

// One row of the cask table: Homebrew cask name and the repository its cask downloads from.
struct Cask {
  std::string cask;
  std::string repo;
};

struct Sources {
  std::string snapshot;              // the list's commit time as YYYY-MM-DDTHH:MM:SS.000Z
  std::vector<MacApp> mac_apps;      // list order, first of each repository (ASCII case ignored)
  std::vector<std::string> skipped;  // list addresses that name no repository
  std::vector<Manifest> manifests;   // manifest order
  std::vector<Cask> casks;           // table order
  std::map<std::string, unsigned> presented;  // lower-cased repository -> first issue presenting it
};

// Reads the sources folder (open-source-mac-os-apps/, scoop-extras/, casks.tsv, hellogithub/).
Result<Sources> read(const std::filesystem::path& folder);

// ASCII lower case, the way repository names are compared across sources.
std::string lower(std::string text);

}  // namespace sources
