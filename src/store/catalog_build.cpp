/*
 * Turns a parsed main catalog into the working one by laying the Windows names and the two curated
 * lists over it. `build` first strips the overlay keys and indexes apps and platform keys by
 * lower-cased name, then adds Windows downloads, then merges or appends the curated entries. The
 * order matters: stripping must precede merging, and a platform list must be complete before it
 * decides whether an unmatched entry is appended. The first failure ends the build without a
 * catalog.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "json/member.h"
#include "store/catalog.h"
#include "text/unicode.h"

namespace catalog {
namespace {

// Keys that only the curated lists may supply, stripped from every main-catalog app.
constexpr std::array<std::string_view, 10> kOverlayKeys = {
    "manifest", "title",     "summary",   "localCategory", "projectIssue",
    "github",   "community", "reference", "practical",     "access"};

// Keys a matched curated entry sets on the app, for entries from each list.
constexpr std::array<std::string_view, 6> kProjectKeys = {"title",  "summary",   "localCategory",
                                                          "github", "community", "reference"};
constexpr std::array<std::string_view, 3> kPracticalKeys = {"title", "summary", "localCategory"};

using json::text_member;

// True when `downloads` → word → `file` is the boolean true.
bool has_file(const json::Value& entry, Platform platform) {
  if (!entry.is_object()) return false;
  const auto downloads = entry.find("downloads");
  if (downloads == entry.end() || !downloads->is_object()) return false;
  const auto download = downloads->find(word(platform));
  if (download == downloads->end() || !download->is_object()) return false;
  const auto file = download->find("file");
  return file != download->end() && file->is_boolean() && file->get<bool>();
}

// Appends at the end, so {Macos} becomes {Macos, Windows}; a platform already listed is not
// repeated.
void add(std::vector<Platform>& list, Platform platform) {
  if (std::find(list.begin(), list.end(), platform) == list.end()) list.push_back(platform);
}

bool holds(const std::vector<Platform>& list, Platform platform) {
  return std::find(list.begin(), list.end(), platform) != list.end();
}

Result<json::Value> read_list(std::string_view text) {
  auto read = json::parse(text);
  if (!read) return std::move(read).take_error();
  if (!read->is_array()) return fail("a curated list is not a JSON array");
  return std::move(*read);
}

// The entry's own `practical` text picks the key set, not the list it came from. A practical entry
// merged after a project entry replaces `title`, `summary` and `localCategory` but leaves
// `github`, `community` and `reference` as they were.
void merge(json::Value& app, const json::Value& entry) {
  const bool practical = text_member(entry, "practical") != nullptr;
  const auto copy = [&](std::string_view key) {
    const auto found = entry.find(key);
    // A key the entry lacks is written as null, so it also overwrites a value from an earlier
    // merge.
    app[std::string(key)] = found == entry.end() ? json::Value(nullptr) : *found;
  };
  if (practical) {
    for (const std::string_view key : kPracticalKeys) copy(key);
  } else {
    for (const std::string_view key : kProjectKeys) copy(key);
  }
}

}  // namespace

Result<Catalog> build(Catalog main, const Builtin& builtin) {
  // Lower-cased name to the position of the last app of that name.
  std::unordered_map<std::string, std::size_t> positions;
  for (std::size_t i = 0; i < main.apps.size(); ++i) {
    json::Value& app = main.apps[i];
    if (!app.is_object()) continue;
    for (const std::string_view key : kOverlayKeys) {
      const auto found = app.find(key);
      if (found != app.end()) app.erase(found);
    }
    if (const std::string* name = text_member(app, "fullName")) {
      positions[text::ascii_lower(*name)] = i;
    }
  }

  // Lower-cased repository to the key as the main catalog writes it, before anything is added.
  std::unordered_map<std::string, std::string> spelled;
  // If two keys differ only in ASCII case, the one later in map order wins.
  for (const auto& entry : main.platforms) spelled[text::ascii_lower(entry.first)] = entry.first;
  const auto list_for = [&](const std::string& full_name,
                            const std::string& lowered) -> std::vector<Platform>& {
    const auto found = spelled.find(lowered);
    // With `Owner/App` in the main catalog, `owner/app` gets the list stored under `Owner/App`. An
    // unknown name is used as given, and `[]` creates an empty list for it, so a curated
    // repository gets a key even without a download.
    return main.platforms[found == spelled.end() ? full_name : found->second];
  };

  auto windows = windows_repositories(builtin);
  if (!windows) return std::move(windows).take_error();
  for (const std::string& full_name : *windows) {
    std::vector<Platform>& list = list_for(full_name, text::ascii_lower(full_name));
    // Inserted in front to keep Windows first: {Macos} becomes {Windows, Macos}.
    if (!holds(list, Platform::Windows)) list.insert(list.begin(), Platform::Windows);
  }

  auto github = read_list(builtin.github);
  if (!github) return std::move(github).take_error();
  auto practical = read_list(builtin.practical);
  if (!practical) return std::move(practical).take_error();

  // Project entries go before practical ones, so the practical texts win where both match an app.
  for (json::Value* curated : {&*github, &*practical}) {
    for (json::Value& entry : *curated) {
      const std::string* full_name = text_member(entry, "fullName");
      if (!full_name) return fail("缺少 GitHub 仓库名");
      const std::string lowered = text::ascii_lower(*full_name);
      // The reference stays valid through the loop body, because adding to a map does not move its
      // other values.
      std::vector<Platform>& list = list_for(*full_name, lowered);
      if (has_file(entry, Platform::Windows)) add(list, Platform::Windows);
      if (has_file(entry, Platform::Macos)) add(list, Platform::Macos);

      // Positions are indexes, not pointers, so they survive the growth of `apps` below. Appended
      // entries are not entered here, and a later entry of the same name is not merged into them.
      if (const auto found = positions.find(lowered); found != positions.end()) {
        merge(main.apps[found->second], entry);
      } else if (text_member(entry, "access") || holds(list, Platform::Macos)) {
        main.apps.push_back(std::move(entry));
      }
    }
  }
  return main;
}

}  // namespace catalog
