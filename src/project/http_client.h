#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "net/client.h"
#include "net/endpoints.h"
#include "net/net_config.h"
#include "runtime/result.h"

namespace release {

// The host names a redirect of the shared client may lead to: the code host's web, API,
// raw-file, object and release-asset hosts, the outside catalog service's host and its "www."
// form (the last two only when the service has an address).
std::vector<std::string> redirect_hosts(const Endpoints& endpoints);

// Decides one redirect of the shared client: followed only while fewer than six addresses have
// been requested in the chain, to an HTTPS address on one of `hosts`; otherwise
// "下载重定向不受信任".
Status redirect_policy(const std::vector<std::string>& hosts, int status, const net::Url& next,
                       const std::vector<std::string>& chain);

// The shared client's settings: the program's user agent ("Tavelo/0.6.0"), HTTPS only,
// connect 10 s, read 30 s, no total time-out of its own, redirects by `redirect_policy`.
net::ClientOptions client_options(const Endpoints& endpoints, std::string_view user_agent);

// The shared client, or the HTTP library's build error.
Result<net::Client> client(const Endpoints& endpoints, const net::NetConfig& config,
                           std::string_view user_agent);

}  // namespace release
