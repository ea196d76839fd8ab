/*
 * Decides which kind of source a repository's release comes from, or refuses it. The catalog is
 * searched first and the project index only when no entry bears the name. For practical and
 * manifest entries the result also carries the direct download that `catalog_asset` can make out
 * of the entry, if there is one.
 */
#include "project/release_origin.h"

#include <string>

#include "json/member.h"
#include "project/asset_choice.h"
#include "store/names.h"
#include "text/unicode.h"

namespace release {
namespace {

using json::member;
using json::text_member;

bool is_text(const json::Value& object, const char* key) {
  return text_member(object, key) != nullptr;
}

// The download object for this Mac: the Intel one on "x64" when there is one.
const json::Value* download_for(const json::Value& app, std::string_view arch) {
  const json::Value* downloads = member(app, "downloads");
  if (downloads == nullptr) return nullptr;
  if (arch == "x64") {
    // An Intel member that is not an object counts as absent, and the common "macos" download is
    // used instead.
    const json::Value* intel = member(*downloads, "macosIntel");
    if (intel != nullptr && intel->is_object()) return intel;
  }
  return member(*downloads, "macos");
}

}  // namespace

Result<ReleaseOrigin> release_origin(std::string_view repo, const std::vector<json::Value>& apps,
                                     const catalog::ProjectIndex& projects,
                                     const Endpoints& endpoints, std::string_view arch) {
  for (const auto& app : apps) {
    const std::string* full_name = text_member(app, "fullName");
    // Letter case is ignored to find the entry but must then match exactly. With "Owner/App" in
    // the catalog, a request for "owner/app" is refused here and never reaches the project index.
    if (full_name == nullptr || !text::ascii_iequal(*full_name, repo)) continue;
    if (*full_name != repo) return fail("目录中没有该项目");
    // The order of these tests sets the precedence: `access` refuses an entry whatever else it
    // has, and `practical` wins over `manifest`. An unusable download leaves the origin as it is,
    // with an empty `download`.
    if (is_text(app, "access")) return fail("请按项目说明获取或部署");
    if (is_text(app, "practical")) {
      return ReleaseOrigin{Origin::Practical, catalog_asset(app, endpoints, arch)};
    }
    if (is_text(app, "manifest")) {
      return ReleaseOrigin{Origin::Manifest, catalog_asset(app, endpoints, arch)};
    }
    return ReleaseOrigin{Origin::GitHub, std::nullopt};
  }
  if (projects.contains(repo)) return ReleaseOrigin{Origin::Project, std::nullopt};
  return fail("目录中没有该项目");
}

std::optional<CatalogDownload> catalog_asset(const json::Value& app, const Endpoints& endpoints,
                                             std::string_view arch) {
  const json::Value* download = download_for(app, arch);
  if (download == nullptr || !download->is_object()) return std::nullopt;
  const std::string* digest = text_member(*download, "digest");
  const std::string* name = text_member(*download, "name");
  const json::Value* size = member(*download, "size");
  const std::string* url = text_member(*download, "url");
  // The pointers are dereferenced below, so each of them has to be checked first.
  if (digest == nullptr || !valid_digest(*digest) || name == nullptr || url == nullptr ||
      size == nullptr) {
    return std::nullopt;
  }
  const auto bytes = byte_count(*size);
  if (!bytes) return std::nullopt;
  Asset asset{*name, *bytes, *digest, *url};
  const std::string* full_name = text_member(app, "fullName");
  // The score serves as a filter only, and its value is not kept.
  if (full_name == nullptr || !score(endpoints, asset, *full_name, arch)) return std::nullopt;
  const std::string* version = text_member(app, "version");
  if (version == nullptr) return std::nullopt;
  return CatalogDownload{*version, std::move(asset)};
}

}  // namespace release
