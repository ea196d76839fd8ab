#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/endpoints.h"
#include "project/asset.h"

// Which release files suit this Mac and in which order the details view offers them. Every test
// works on the file name and its download address; nothing is fetched. `arch` is this Mac's
// architecture word, "ARM64" or "x64".
namespace release {

// The code host's download folder of a repository: web origin, "/", repo, "/releases/download/".
std::string download_prefix(const Endpoints& endpoints, std::string_view repo);

// The score (1 to 23) of a file that suits this Mac and lies in repo's release downloads
// (repository compared without regard to ASCII case), or none when the file is rejected.
std::optional<std::uint8_t> score(const Endpoints& endpoints, const Asset& asset,
                                  std::string_view repo, std::string_view arch);

// The macOS part of `score`: kind of package by `extension` plus the architecture bonus, from
// the ASCII-lowered file name.
std::optional<std::uint8_t> score_mac(std::string_view lowered, std::string_view extension,
                                      std::string_view arch);

// The stricter test for releases the catalog does not describe: a disk image or installer
// package of this release's tag folder ("tag/") with a valid published digest, built for this
// processor only, for no other system.
bool accepts(std::string_view prefix, std::string_view tag_folder, std::string_view arch,
             const Asset& asset);

// Drops rejected files and orders the rest best first: higher score, then names without
// "webview", then shorter names; ties keep list order. A file identical to the catalog asset
// (name, address and size) that has no digest of its own takes the catalog asset's digest.
std::vector<Asset> choose(const Endpoints& endpoints, std::string_view repo,
                          std::vector<Asset> assets, std::string_view arch,
                          const std::optional<Asset>& catalog_asset);

// True when a maximal run of ASCII letters and digits of the text equals one of the words.
bool has_word(std::string_view text, std::initializer_list<std::string_view> words);

}  // namespace release
