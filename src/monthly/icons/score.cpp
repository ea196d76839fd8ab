/*
 * Ranks the paths of a repository by how likely they are to be its icon. score is the shared
 * judge: it refuses a path or adds up points for file type, name, size, folder and tone.
 * candidates applies it to a tree that read_tree has parsed and sorts the result, while logo_path
 * takes README links in order and stops at the first path that score accepts.
 */
#include "monthly/icons/score.h"

#include <algorithm>
#include <array>

#include "json/strict.h"
#include "text/unicode.h"

namespace monthly::icons {
namespace {

constexpr std::size_t max_path = 240;
// The same number of bytes as picture_cap in search.cpp, so a listed file that passes here also
// fits the download cap.
constexpr std::uint64_t max_file = 2'097'152;

// Matched as substrings of the whole lowercased path, folders included: "header" also refuses
// "headers/logo.png". Entries ending in "/" match only at the end of a folder name.
constexpr std::array<std::string_view, 26> refused_words = {
    "sponsor",   "badge",        "banner",       "screenshot",     "partner",     "paypal",
    "donate",    "donation",     "buymeacoffee", "architecture",   "boilerplate", "avatar",
    "profile",   "node_modules", "third_party",  "third-party",    "vendor/",     "fixtures/",
    "examples/", "templates/",   "__tests__/",   "social-preview", "wordmark",    "header",
    "splash",    "lockup"};

// Compared with the whole first token of a file name, so "logo-dark" qualifies and "logotype" does
// not.
constexpr std::array<std::string_view, 6> name_tokens = {"app",  "logo",  "icon",
                                                         "mark", "brand", "appicon"};

// Words that may follow the first token without making the file look like the icon of something
// else.
constexpr std::array<std::string_view, 13> plain_words = {
    "app",  "mac",   "win",   "any",   "icon",  "logo",    "mark",
    "dark", "color", "light", "round", "scale", "maskable"};

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

template <std::size_t N>
bool one_of(std::string_view word, const std::array<std::string_view, N>& words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Accepted paths are later joined to an address without escaping, so only characters that need
// none pass. Empty segments are refused too, which rules out an empty path, a leading or trailing
// "/" and "a//b".
bool path_allowed(std::string_view path) {
  if (path.size() > max_path) return false;
  for (const char c : path) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '.' || c == '_' || c == '@' || c == '/';
    if (!ok) return false;
  }
  std::size_t start = 0;
  while (true) {
    // When no "/" is left, find gives npos and the minimum turns it into the path's end, which
    // marks the last segment.
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (end == path.size()) return true;
    start = end + 1;
  }
}

std::optional<std::uint16_t> extension_weight(std::string_view extension) {
  if (extension == "png" || extension == "webp") return 4;
  if (extension == "svg") return 3;
  if (extension == "ico") return 2;
  if (extension == "jpg" || extension == "jpeg") return 1;
  return std::nullopt;
}

// The loop runs one step past the end to emit the last token, so the list has at least one token
// even for an empty stem; score relies on that for tokens.front(). "logo@2x" gives "logo" and
// "2x", and a double separator gives an empty token.
std::vector<std::string_view> tokens_of(std::string_view stem) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= stem.size(); ++i) {
    if (i == stem.size() || stem[i] == '-' || stem[i] == '_' || stem[i] == '.' || stem[i] == '@') {
      tokens.push_back(stem.substr(start, i - start));
      start = i + 1;
    }
  }
  return tokens;
}

bool plain_word(std::string_view token) {
  if (token.empty() || one_of(token, plain_words)) return true;
  // Accepts sizes and densities such as "512", "512x512" or "2x".
  return std::all_of(token.begin(), token.end(),
                     [](char c) { return c == 'x' || (c >= '0' && c <= '9'); });
}

}  // namespace

// Example: "docs/brand/mark-512.png" gets 4 for png, 80 for the name, 7 for the size, 6 for the
// folder and 2 for the tone, which is the top score of 99. "favicon-dark-16.jpg" gets 1 + 30 + 0 +
// 0 + 0 = 31, the lowest.
std::optional<std::uint16_t> score(std::string_view repo, std::string_view path) {
  if (!path_allowed(path)) return std::nullopt;
  const std::string lowered = text::ascii_lower(path);
  // Without a "/", rfind gives npos and adding 1 wraps to 0, so the whole path is the file name.
  const std::string_view file = std::string_view(lowered).substr(lowered.rfind('/') + 1);
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto weight = extension_weight(file.substr(dot + 1));
  if (!weight) return std::nullopt;
  const std::string_view stem = file.substr(0, dot);
  for (const auto word : refused_words) {
    if (contains(lowered, word)) return std::nullopt;
  }
  const std::size_t slash = repo.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string project = text::ascii_lower(repo.substr(slash + 1));
  const auto tokens = tokens_of(stem);

  std::uint16_t base = 0;
  // The order matters: a favicon inside an ".appiconset/" folder still gets 30, not 60.
  if (stem.starts_with("favicon")) {
    base = 30;
  } else if (stem.starts_with("apple-touch-icon") || stem.starts_with("android-chrome") ||
             stem.starts_with("ic_launcher")) {
    base = 60;
  } else if (contains(lowered, ".appiconset/")) {
    base = 60;
  } else {
    const bool named = one_of(tokens.front(), name_tokens) || stem == project ||
                       stem.starts_with(project + "-logo") || stem.starts_with(project + "-icon") ||
                       stem == "logo192" || stem == "logo512" || stem == "appicon1024" ||
                       (stem.starts_with("square") && contains(stem, "logo"));
    if (!named) return std::nullopt;
    // For "owner/tool", "logo-full" is refused because "full" may mean another product's or
    // variant's logo, but "tool-logo-full" is kept because it starts with the project name.
    const bool other_word =
        std::any_of(tokens.begin() + 1, tokens.end(), [](auto t) { return !plain_word(t); });
    if (other_word && !stem.starts_with(project)) return std::nullopt;
    base = 80;
  }

  std::uint16_t size = 5;
  // Large sizes match anywhere in the stem, so "icon512" counts. The small ones below must be
  // whole tokens, or "2016" would pass for a 16-pixel icon.
  if (contains(stem, "512") || contains(stem, "256") || contains(stem, "192") ||
      contains(stem, "128") || contains(stem, "1024")) {
    size = 7;
  } else if (std::any_of(tokens.begin(), tokens.end(), [](auto t) {
               return t == "16" || t == "32" || t == "16x16" || t == "32x32";
             })) {
    size = 0;
  }
  const std::uint16_t folder =
      contains(lowered, "brand/") || contains(lowered, "src-tauri/icons/") ? 6 : 0;
  const std::uint16_t tone = contains(stem, "dark") || contains(stem, "light") ? 0 : 2;
  return static_cast<std::uint16_t>(*weight + base + size + folder + tone);
}

std::vector<std::string> candidates(std::string_view repo, const Tree& tree) {
  struct Scored {
    // `path` points into the tree passed to candidates, so these records are valid only while that
    // tree is unchanged.
    std::uint16_t score;
    const std::string* path;
  };
  std::vector<Scored> kept;
  for (const Entry& entry : tree.tree) {
    // Git modes of regular files; folders, symbolic links and submodules have others.
    if (entry.mode != "100644" && entry.mode != "100755") continue;
    if (!entry.size || *entry.size < 1 || *entry.size > max_file) continue;
    if (const auto value = score(repo, entry.path)) kept.push_back({*value, &entry.path});
  }
  // Ties are broken down to the bytes of the path, so the order does not depend on the order of
  // the listing.
  std::sort(kept.begin(), kept.end(), [](const Scored& a, const Scored& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.path->size() != b.path->size()) return a.path->size() < b.path->size();
    return *a.path < *b.path;
  });
  std::vector<std::string> paths;
  paths.reserve(kept.size());
  for (const Scored& s : kept) paths.push_back(*s.path);
  return paths;
}

std::optional<std::string> logo_path(std::string_view repo, std::string_view readme,
                                     std::string_view raw_base, std::string_view web_base) {
  const std::string raw_prefix = std::string(raw_base) + "/" + std::string(repo) + "/";
  const std::string web_prefix = std::string(web_base) + "/" + std::string(repo) + "/";
  // Each "(" or quote starts a piece that runs to the next one. In `![x](docs/logo.png "Logo")`
  // the first piece is cut at the space, leaving "docs/logo.png".
  std::size_t at = readme.find_first_of("(\"'");
  while (at != std::string_view::npos) {
    const std::size_t next = readme.find_first_of("(\"'", at + 1);
    const std::string_view piece =
        readme.substr(at + 1, (next == std::string_view::npos ? readme.size() : next) - at - 1);
    // Moves on before the piece is examined, because the `continue` below would otherwise repeat
    // the same piece forever.
    at = next;
    std::string_view token =
        piece.substr(0, std::min(piece.find_first_of("\n\r #)?"), piece.size()));

    std::optional<std::string_view> path;
    if (token.starts_with(raw_prefix)) {
      const std::string_view rest = token.substr(raw_prefix.size());
      const std::size_t slash = rest.find('/');
      // Drops the segment after the repository, the branch or commit: "HEAD/docs/logo.png" becomes
      // "docs/logo.png".
      if (slash != std::string_view::npos) path = rest.substr(slash + 1);
    } else if (token.starts_with(web_prefix)) {
      std::string_view rest = token.substr(web_prefix.size());
      if (rest.starts_with("blob/")) {
        rest.remove_prefix(5);
      } else if (rest.starts_with("raw/")) {
        rest.remove_prefix(4);
      } else {
        continue;
      }
      const std::size_t slash = rest.find('/');
      if (slash != std::string_view::npos) path = rest.substr(slash + 1);
    } else {
      if (token.size() > 1 && token.starts_with("./")) {
        token.remove_prefix(2);
      } else if (token.starts_with("/")) {
        token.remove_prefix(1);
      }
      // Full addresses of other sites end up here as well; score refuses them for their ":".
      path = token;
    }
    // The returned path keeps its original case, since score lowercases only its own copy.
    if (path && score(repo, *path)) return std::string(*path);
  }
  return std::nullopt;
}

Result<Tree> read_tree(std::string_view text) {
  auto parsed = json::parse(text);
  if (!parsed) return std::move(parsed).take_error();
  const json::Value& root = *parsed;
  if (!root.is_object()) return fail("the listing is not an object");
  const auto list = root.find("tree");
  const auto cut = root.find("truncated");
  if (list == root.end() || !list->is_array()) return fail("no tree list");
  if (cut == root.end() || !cut->is_boolean()) return fail("no truncated flag");
  Tree tree;
  tree.truncated = cut->get<bool>();
  tree.tree.reserve(list->size());
  for (const auto& item : *list) {
    if (!item.is_object()) return fail("an entry is not an object");
    const auto path = item.find("path");
    const auto mode = item.find("mode");
    if (path == item.end() || !path->is_string()) return fail("an entry without a path");
    if (mode == item.end() || !mode->is_string()) return fail("an entry without a mode");
    Entry entry{path->get<std::string>(), mode->get<std::string>(), std::nullopt};
    // An absent or null size is accepted here, and candidates later skips such an entry. A
    // negative or fractional size refuses the listing.
    if (const auto size = item.find("size"); size != item.end() && !size->is_null()) {
      if (!size->is_number_unsigned()) return fail("an entry with a size that is not a count");
      entry.size = size->get<std::uint64_t>();
    }
    tree.tree.push_back(std::move(entry));
  }
  return tree;
}

}  // namespace monthly::icons
