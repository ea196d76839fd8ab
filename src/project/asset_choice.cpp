/*
 * Filters a release's files down to those that get a score and orders them best first. `choose`
 * may complete a file's digest from the catalog before scoring it, then sorts the survivors and
 * returns them without their scores. `has_word` is the whole-token matcher for file names.
 */
#include "project/asset_choice.h"

#include <algorithm>
#include <utility>

#include "text/unicode.h"

namespace release {
namespace {

bool token_byte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

struct Scored {
  Asset asset;
  std::uint8_t score;
  bool webview;
};

}  // namespace

std::vector<Asset> choose(const Endpoints& endpoints, std::string_view repo,
                          std::vector<Asset> assets, std::string_view arch,
                          const std::optional<Asset>& catalog_asset) {
  std::vector<Scored> kept;
  for (auto& asset : assets) {
    // A digest is borrowed only when name, address and size all agree, so it cannot land on a
    // different file. It has to be filled in before `score` sees the asset.
    if (catalog_asset && catalog_asset->digest && !asset.digest &&
        asset.name == catalog_asset->name &&
        asset.browser_download_url == catalog_asset->browser_download_url &&
        asset.size == catalog_asset->size) {
      asset.digest = catalog_asset->digest;
    }
    const auto points = score(endpoints, asset, repo, arch);
    if (!points) continue;
    // Must be read before the asset, and its name with it, is moved into the list.
    const bool webview = text::ascii_lower(asset.name).find("webview") != std::string::npos;
    kept.push_back(Scored{std::move(asset), *points, webview});
  }
  // Higher scores lead, then names without "webview", then shorter names in bytes. Full ties keep
  // their incoming order because the sort is stable.
  std::stable_sort(kept.begin(), kept.end(), [](const Scored& a, const Scored& b) {
    if (a.score != b.score) return a.score > b.score;
    if (a.webview != b.webview) return b.webview;
    return a.asset.name.size() < b.asset.name.size();
  });
  std::vector<Asset> chosen;
  chosen.reserve(kept.size());
  for (auto& one : kept) chosen.push_back(std::move(one.asset));
  return chosen;
}

// Tokens are runs of ASCII letters and digits, compared exactly and with case: "app-x64_setup"
// gives "app", "x64" and "setup". A listed word containing a separator could never match.
bool has_word(std::string_view text, std::initializer_list<std::string_view> words) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (!token_byte(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && token_byte(text[end])) ++end;
    const std::string_view token = text.substr(at, end - at);
    if (std::find(words.begin(), words.end(), token) != words.end()) return true;
    at = end;
  }
  return false;
}

}  // namespace release
