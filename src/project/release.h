#pragma once

#include <optional>
#include <string>
#include <vector>

#include "project/asset.h"

// One repository's confirmed release, owned by value.
struct Release {
  std::string tag;            // the tag; a fallback release carries the catalog entry's version
  std::string notes;          // the release notes, at most 12000 characters
  std::string published;      // the code host's `published_at`, unchanged
  std::vector<Asset> assets;  // the files that suit this Mac, best first
  bool held = false;          // the outside catalog service holds the application
  bool fallback = false;      // the assets are the catalog entry's own direct download
  std::string status;         // the outside catalog service's status word, unchanged

  bool operator==(const Release&) const = default;
};

namespace release {

// Where a repository's installable release comes from.
enum class Origin {
  GitHub,     // a catalog application with neither a text `manifest` nor a text `practical`
  Manifest,   // a catalog application with a text `manifest` and no text `practical`
  Practical,  // a catalog application with a text `practical`
  Project,    // a repository of the project index that is not in the catalog
};

// A catalog entry's direct download for this Mac: the entry's version and the file, which
// always carries a valid digest.
struct CatalogDownload {
  std::string version;
  Asset asset;

  bool operator==(const CatalogDownload&) const = default;
};

}  // namespace release
