/*
 * Searches one repository for an icon, going from the strongest hint to the weakest. download
 * holds a permit while it tries the README's link, then the best-ranked files of the tree, then a
 * list of usual places. Each picture goes through fetch_image, which downloads it and makes the
 * thumbnail, so a file that cannot become one counts as not found and the search goes on.
 */
#include "monthly/icons/search.h"

#include <array>
#include <chrono>

#include "monthly/icons/score.h"
#include "monthly/icons/thumbnail.h"
#include "text/lossy.h"

namespace monthly::icons {
namespace {

// Only the README may be cut at its cap; a listing or picture past its own cap is treated as a
// failed request.
constexpr std::size_t readme_cap = 16'384;
constexpr std::size_t tree_cap = 5'242'880;
constexpr std::size_t picture_cap = 2'097'152;
constexpr std::size_t tried_candidates = 4;

constexpr std::array<const char*, 6> fixed_paths = {"src-tauri/icons/icon.png",
                                                    "docs/brand/mark-512.png",
                                                    "logo.png",
                                                    "public/favicon.ico",
                                                    "favicon.ico",
                                                    "client/public/favicon.ico"};

}  // namespace

std::optional<std::string> fetch_image(const SearchContext& context, const std::string& base,
                                       const std::string& path,
                                       std::optional<std::chrono::milliseconds> limit) {
  const auto bytes = fetch(context, base + "/" + path, picture_cap, false, limit);
  if (!bytes) return std::nullopt;
  return thumbnail(*bytes);
}

std::optional<std::string> try_candidates(const SearchContext& context, const std::string& base) {
  using Clock = std::chrono::steady_clock;
  // One deadline covers all the paths. Each request gets only the time left, so a slow first path
  // shortens the later ones.
  const auto deadline = Clock::now() + context.state.fixed_paths_limit;
  for (const char* path : fixed_paths) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto picture = fetch_image(context, base, path, left);
    // A picture that arrives, or finishes its thumbnail, after the deadline is dropped.
    if (Clock::now() >= deadline) return std::nullopt;
    if (picture) return picture;
  }
  return std::nullopt;
}

std::optional<Outcome> download(const SearchContext& context, const std::string& repo) {
  // Lives until download returns, so the permit also covers decoding and every early return.
  const auto permit = context.state.slots.acquire(context.stop);
  if (!permit) return std::nullopt;
  const std::string base = context.endpoints.github_raw + "/" + repo + "/HEAD";

  if (const auto readme = fetch(context, base + "/README.md", readme_cap, true)) {
    // The cap can cut the README in the middle of a multi-byte character, so the text is made
    // valid UTF-8 before it is scanned.
    const auto path = logo_path(repo, text::lossy_utf8(*readme), context.endpoints.github_raw,
                                context.endpoints.github_web);
    if (path) {
      if (auto icon = fetch_image(context, base, *path)) return Outcome{repo, std::move(*icon)};
    }
  }

  const std::string listing =
      context.endpoints.github_api + "/repos/" + repo + "/git/trees/HEAD?recursive=1";
  if (const auto body = fetch(context, listing, tree_cap, false)) {
    if (const auto tree = read_tree(*body)) {
      const auto paths = candidates(repo, *tree);
      // Only a complete listing without candidates proves that there is no icon; the empty bytes
      // tell resolve to store that.
      if (!tree->truncated && paths.empty()) return Outcome{repo, {}};
      for (std::size_t i = 0; i < paths.size() && i < tried_candidates; ++i) {
        if (auto icon = fetch_image(context, base, paths[i]))
          return Outcome{repo, std::move(*icon)};
      }
      // When candidates were tried and all failed, the search ends without an outcome, so no
      // absence is recorded. The fixed paths are left for a truncated listing without candidates,
      // or a listing that could not be fetched or read.
      if (!(tree->truncated && paths.empty())) return std::nullopt;
    }
  }

  if (auto icon = try_candidates(context, base)) return Outcome{repo, std::move(*icon)};
  return std::nullopt;
}

}  // namespace monthly::icons
