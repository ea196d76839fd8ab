#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "json/strict.h"
#include "net/endpoints.h"
#include "project/release.h"
#include "runtime/result.h"
#include "store/catalog.h"

namespace release {

// Where a repository's release comes from and, for `Manifest` and `Practical`, the catalog
// entry's direct download when it offers a usable one.
struct ReleaseOrigin {
  Origin origin;
  std::optional<CatalogDownload> download;

  bool operator==(const ReleaseOrigin&) const = default;
};

// Looks the repository up among the catalog's applications (`apps`, in catalog order), then in
// the project index (exact). Fails with "目录中没有该项目" for a repository in neither or whose
// catalog name differs in letter case, and with "请按项目说明获取或部署" for an entry with a
// text `access`. `arch` is this Mac's architecture word, "ARM64" or "x64".
Result<ReleaseOrigin> release_origin(std::string_view repo, const std::vector<json::Value>& apps,
                                     const catalog::ProjectIndex& projects,
                                     const Endpoints& endpoints, std::string_view arch);

// The entry's direct download for this Mac (`downloads.macosIntel` on "x64" when it is an
// object, else `downloads.macos`), when it is complete, has a valid digest, names a file of the
// entry's own release downloads that suits this Mac, and the entry has a text `version`.
std::optional<CatalogDownload> catalog_asset(const json::Value& app, const Endpoints& endpoints,
                                             std::string_view arch);

}  // namespace release
