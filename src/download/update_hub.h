#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "json/strict.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "net/net_config.h"
#include "runtime/result.h"

// The model hub, which mirrors Tavelo's update packages as large-file objects of a git
// repository and hands them out through the large-file batch protocol.
namespace update {

// Where the object of a batch answer is fetched, and the Authorization value to send with it.
struct ObjectAction {
  std::string address;
  std::optional<std::string> authorization;
};

// Whether an address may be fetched on the model hub's side: HTTPS, no user, password or port,
// on the hub's domain or one of its subdomains.
bool trusted(const Endpoints& endpoints, const net::Url& address);

// Decides one redirect of the model-hub client: at most four, each to a trusted address;
// "无法读取魔搭安装包，请重新检查更新" otherwise.
Status hub_redirect_policy(const Endpoints& endpoints, const net::Url& next,
                           const std::vector<std::string>& chain);

// Reads the first object of a batch answer: it must name the requested object id and size,
// carry no error and a trusted download address. An Authorization header entry is kept only
// for an address on the large-file host itself. "无法读取魔搭安装包，请重新检查更新" otherwise.
Result<ObjectAction> action(const Endpoints& endpoints, const json::Value& answer,
                            std::string_view oid, std::uint64_t size);

// The model-hub client: "Tavelo/0.6.0", HTTPS only, connect 10 s, read 30 s, redirects by
// `hub_redirect_policy`. "无法读取魔搭安装包，请重新检查更新" when it cannot be built, which is
// always so while the build names no model hub.
Result<net::Client> hub_client(const Endpoints& endpoints, const net::NetConfig& config);

// One batch request for the object and one request of the address it names; the object's
// answer whatever its status, or the failure's sentence.
Result<net::Response> fetch_package(const Endpoints& endpoints, const net::Client& client,
                                    std::string_view oid, std::uint64_t size, std::stop_token stop);

}  // namespace update
