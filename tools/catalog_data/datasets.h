#pragma once

#include <map>
#include <string>

#include "curation.h"
#include "licenses.h"
#include "runtime/result.h"
#include "sources.h"

// The five data files the program embeds, made from the sources and the curation.
namespace datasets {

struct Counts {
  std::size_t main_apps = 0;          // main catalog (each with a macOS download entry)
  std::size_t main_with_windows = 0;  // of those, with a Windows file from a Scoop manifest
  std::size_t windows_apps = 0;
  std::size_t github_entries = 0;
  std::size_t github_presented = 0;  // with a HelloGitHub recommendation
  std::size_t practical_entries = 0;
  std::size_t practical_scoop = 0;  // taken from Scoop Extras
  std::size_t appended = 0;         // curated entries that no main app matches
  std::size_t working_apps = 0;     // apps of the working catalog for macOS
  std::size_t curated_main = 0;     // main apps that get a curated title
  std::size_t casks = 0;
  std::size_t main_licence_scoop = 0;    // main apps whose licence a Scoop manifest gives
  std::size_t main_licence_curated = 0;  // main apps whose licence the team read
  std::size_t main_licence_empty = 0;
};

struct Files {
  std::string catalog;    // catalog.json
  std::string windows;    // windows.json
  std::string github;     // github.json
  std::string practical;  // practical.json
  std::string casks;      // casks.json
  Counts counts;
};

// Fails when the curation names a repository of no source, when a cask-table repository
// outside the macOS list has no curation row, when a cask row would not name an app of
// the working catalog exactly, or when a read licence names a repository of no catalog or
// one whose Scoop manifest already gives a licence.
Result<Files> make(const sources::Sources& from, const std::map<std::string, curation::Row>& rows,
                   const std::map<std::string, licenses::Row>& licences);

}  // namespace datasets
