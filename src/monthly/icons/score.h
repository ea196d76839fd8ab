#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/result.h"

// Which paths of a repository may hold its icon, and how good a guess each is. Pure functions
// of their arguments: safe from any thread, and any text may be passed (fuzz targets call them).
namespace monthly::icons {

// One file of a repository's tree listing.
struct Entry {
  std::string path;
  std::string mode;
  std::optional<std::uint64_t> size;
};

// The code host's recursive tree listing.
struct Tree {
  std::vector<Entry> tree;
  bool truncated = false;
};

// Reads a tree listing; a missing required key or a value of the wrong type refuses the whole
// listing (the error text is for programmers).
Result<Tree> read_tree(std::string_view text);

// From 31 to 99 for a path that may hold the icon of `repo` (owner "/" name); nothing for a
// refused one.
std::optional<std::uint16_t> score(std::string_view repo, std::string_view path);

// The paths of ordinary or executable files of 1 byte to 2 MiB that get a score, best first;
// equal scores shorter first, then in byte order.
std::vector<std::string> candidates(std::string_view repo, const Tree& tree);

// The first picture path of the same repository that the README links to and that gets a
// score: a raw-file address of the repository, a "blob/" or "raw/" page of it, or a relative
// path. The prefixes compare byte for byte. `raw_base` and `web_base` are the raw-file and web
// hosts' base addresses, without a trailing "/".
std::optional<std::string> logo_path(std::string_view repo, std::string_view readme,
                                     std::string_view raw_base, std::string_view web_base);

}  // namespace monthly::icons
