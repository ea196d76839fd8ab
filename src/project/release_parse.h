#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/strict.h"
#include "net/endpoints.h"
#include "project/asset.h"
#include "project/release.h"
#include "runtime/result.h"

namespace release {

// Turns the code host's latest-release answer into a `Release` for this Mac. `fetched` is the
// answer's text or the request's error, which is passed on unchanged. `catalog_asset` is the
// catalog entry's direct download, if the origin carried one; `status` is the outside catalog
// service's status word; `arch` is "ARM64" or "x64". Fails with "无法读取 GitHub 发布信息",
// "未找到版本号", "发布文件格式无效" or a refusal of `project_assets`.
Result<Release> parse_release(std::string_view repo, const Result<std::string>& fetched,
                              const std::optional<Asset>& catalog_asset, std::string_view status,
                              Origin origin, const Endpoints& endpoints, std::string_view arch);

// The files of a release the catalog does not describe: only a published, final release with a
// safe tag ("未找到公开的正式版本" otherwise), only uploaded files of its own tag folder that
// `accepts` takes, best first. Fails with "发布文件格式无效" when `assets` is not an array.
Result<std::vector<Asset>> project_assets(std::string_view repo, std::string_view tag,
                                          const json::Value& release, const Endpoints& endpoints,
                                          std::string_view arch);

}  // namespace release
