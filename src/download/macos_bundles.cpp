/*
 * Matches installed ".app" folders to repositories by comparing normalised names. find_bundles
 * turns the repositories into an index of name keys, reduces each bundle's file stem to the same
 * kind of key and looks it up; only a hit has its property list read. inventory and
 * uninstall_entry both go through that search, one for the versions and the other for the path.
 */
#include "download/macos_bundles.h"

#include <system_error>

#include "download/macos_open.h"
#include "download/macos_plist.h"
#include "text/lossy.h"
#include "text/unicode.h"

namespace macos {
namespace {

namespace fs = std::filesystem;

// Keys of this many scalar values or fewer match too much and are never entered.
constexpr std::size_t shortest_key = 3;

struct FixedNames {
  std::string_view repo;
  std::vector<std::string> names;
};

// A row replaces the name taken from the repository instead of adding to it. "clash-verge-rev"
// would give the key "clashvergerev", which a bundle named "Clash Verge", key "clashverge", never
// meets.
const std::vector<FixedNames>& fixed_names() {
  static const std::vector<FixedNames> table = {
      {"wavetermdev/waveterm", {"Wave"}},
      {"moonlight-stream/moonlight-qt", {"Moonlight"}},
      {"webtorrent/webtorrent-desktop", {"WebTorrent"}},
      {"clash-verge-rev/clash-verge-rev", {"Clash Verge"}},
      {"siyuan-note/siyuan", {"思源笔记", "siyuan"}},
  };
  return table;
}

// Name key to repository; a later repository takes over a key an earlier one entered.
std::map<std::string, std::string> key_index(const std::vector<std::string>& repos) {
  std::map<std::string, std::string> index;
  for (const std::string& repo : repos) {
    for (const std::string& name : bundle_names(repo)) {
      std::string key = name_key(name);
      if (text::scalar_count(key) < shortest_key) continue;
      index.insert_or_assign(std::move(key), repo);
    }
  }
  return index;
}

}  // namespace

std::string name_key(std::string_view text) {
  std::string key;
  for (const char32_t c : text::decode(text)) {
    if (!text::is_alphabetic(c) && !text::is_numeric(c)) continue;
    key += text::lower(text::encode(std::u32string_view(&c, 1)));
  }
  return key;
}

std::vector<std::string> bundle_names(std::string_view repo) {
  for (const FixedNames& row : fixed_names())
    if (row.repo == repo) return row.names;
  const std::size_t slash = repo.find('/');
  // The empty name gives an empty key, which key_index then skips as too short, so text without a
  // slash matches no bundle.
  if (slash == std::string_view::npos) return {std::string()};
  return {std::string(repo.substr(slash + 1))};
}

BundleMap find_bundles(const std::vector<std::string>& repos,
                       const std::vector<fs::path>& folders) {
  const std::map<std::string, std::string> index = key_index(repos);
  BundleMap found;
  if (index.empty()) return found;
  for (const fs::path& folder : folders) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) continue;
    // Stepping with the error code instead of the throwing ++ ends only this folder's listing on
    // failure; bundles already found stay in the result.
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
      if (error) break;
      const fs::path path = entries->path();
      if (path.extension() != ".app") continue;
      const auto repo = index.find(name_key(text::lossy_utf8(path.stem().native())));
      if (repo == index.end()) continue;
      std::optional<std::string> version = bundle_version(path);
      // Only a missing value hides the bundle. An empty version still counts as installed, so
      // uninstall_entry can reveal it.
      if (!version) continue;
      // application_folders lists the home folder last, so replacing lets a copy there win over
      // the one in "/Applications".
      found.insert_or_assign(repo->second, InstalledBundle{std::move(*version), path});
    }
  }
  return found;
}

Versions inventory(const Mac& mac, const std::vector<std::string>& repos) {
  Versions versions;
  for (auto& [repo, bundle] : find_bundles(repos, application_folders(mac)))
    versions.emplace(repo, std::move(bundle.version));
  return versions;
}

Status uninstall_entry(const Mac& mac, std::string_view repo) {
  // Searching for this repository alone keeps another one with the same name key from taking the
  // bundle over.
  const BundleMap found = find_bundles({std::string(repo)}, application_folders(mac));
  const auto bundle = found.find(std::string(repo));
  if (bundle == found.end()) return fail("未找到应用，请重新检查");
  return reveal(mac, bundle->second.path, true);
}

}  // namespace macos
