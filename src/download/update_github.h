#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/client.h"
#include "net/endpoints.h"
#include "net/net_config.h"
#include "project/asset.h"
#include "runtime/result.h"
#include "store/update_manifest.h"

// Tavelo's own releases on the code host.
namespace update::github {

// The latest-release address of Tavelo's repository: API root, "/repos/", owner, "/Tavelo/
// releases/latest".
std::string latest_address(const Endpoints& endpoints);

// The package download address: web root, "/", owner, "/Tavelo/releases/download/v", version,
// "/", file.
std::string package_address(const Endpoints& endpoints, std::string_view version,
                            std::string_view file);

// Decides one redirect of the update client: at most four, only in a chain that began on the
// code host's web host, only to an HTTPS address without user, password or port on the object
// or release-asset host; "GitHub 正式版信息无效" otherwise.
Status redirect_policy(const Endpoints& endpoints, const net::Url& next,
                       const std::vector<std::string>& chain);

// The update client: "Tavelo/0.6.0", HTTPS only, connect 6 s, read 20 s, redirects by
// `redirect_policy`. "无法读取 GitHub 正式版" when it cannot be built, which is always so
// while the owner account of Tavelo's repository is not known.
Result<net::Client> client(const Endpoints& endpoints, const net::NetConfig& config);

// Reads the latest-release answer into the manifest of this Mac's package, refused with
// "GitHub 正式版信息无效" or "GitHub 最新正式版暂未提供适用于这台 Mac 的安装包".
Result<Manifest> parse(const Endpoints& endpoints, std::string_view text, std::string_view target);

// GETs the package from its source record's address with a fresh update client; the answer
// whatever its status, or "无法读取 GitHub 正式版".
Result<net::Response> download(const Endpoints& endpoints, const net::NetConfig& config,
                               const Asset& source, std::stop_token stop);

}  // namespace update::github
