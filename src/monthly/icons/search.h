#pragma once

#include <optional>
#include <string>

#include "monthly/icons/fetch.h"

namespace monthly::icons {

// What one search found: the WebP bytes of an icon, or empty bytes when the repository's
// complete tree holds no acceptable picture (known absent).
struct Outcome {
  std::string repo;
  std::string webp;
};

// Searches one repository for its icon: the first picture its README links to, then the best
// four picture files of its tree, then six fixed paths within the fixed-path limit. Holds a
// permit of the state's slots from start to end. Nothing when the search ends without an answer
// (no permit because of a stop, no network, rate limit, time limits, every picture refused).
// Never an error. Safe from any thread.
std::optional<Outcome> download(const SearchContext& context, const std::string& repo);

// The thumbnail of the picture at `path` below `base`, or nothing.
std::optional<std::string> fetch_image(
    const SearchContext& context, const std::string& base, const std::string& path,
    std::optional<std::chrono::milliseconds> limit = std::nullopt);

// The six fixed paths in order until one gives a picture, all within the fixed-path limit.
std::optional<std::string> try_candidates(const SearchContext& context, const std::string& base);

}  // namespace monthly::icons
