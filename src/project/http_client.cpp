/*
 * Builds the shared HTTP client and the rule for its redirects. `client` takes its settings from
 * `client_options`, which computes the permitted hosts once and stores them in a callback; the
 * callback passes a redirect on to `redirect_policy` together with that list.
 */
#include "project/http_client.h"

#include <algorithm>

namespace release {
namespace {

constexpr const char* untrusted_redirect = "下载重定向不受信任";
constexpr std::size_t max_requests = 6;  // the first request and five redirects

std::string host_of(const std::string& address) {
  if (address.empty()) return {};
  Result<net::Url> url = net::Url::parse(address);
  return url ? url->host : std::string();
}

}  // namespace

std::vector<std::string> redirect_hosts(const Endpoints& endpoints) {
  std::vector<std::string> hosts;
  for (const std::string* address :
       {&endpoints.github_web, &endpoints.github_api, &endpoints.github_raw,
        &endpoints.github_objects, &endpoints.github_release_assets}) {
    if (std::string host = host_of(*address); !host.empty()) hosts.push_back(std::move(host));
  }
  if (std::string host = host_of(endpoints.catalog_service); !host.empty()) {
    hosts.push_back("www." + host);
    hosts.push_back(std::move(host));
  }
  return hosts;
}

Status redirect_policy(const std::vector<std::string>& hosts, int, const net::Url& next,
                       const std::vector<std::string>& chain) {
  // At the fifth redirect the chain holds five addresses and passes; at the sixth it holds six and
  // is refused.
  if (chain.size() >= max_requests) return fail(untrusted_redirect);
  if (next.scheme != "https") return fail(untrusted_redirect);
  // Hosts must match as a whole, so a subdomain of a listed host is refused unless it is listed
  // too.
  if (next.host.empty() || std::find(hosts.begin(), hosts.end(), next.host) == hosts.end())
    return fail(untrusted_redirect);
  return {};
}

net::ClientOptions client_options(const Endpoints& endpoints, std::string_view user_agent) {
  net::ClientOptions options;
  options.user_agent = std::string(user_agent);
  options.https_only = true;
  options.connect_timeout = std::chrono::seconds(10);
  options.read_timeout = std::chrono::seconds(30);
  // The callback owns its list, so it does not depend on `endpoints` staying alive.
  options.redirect = [hosts = redirect_hosts(endpoints)](int status, const net::Url& next,
                                                         const std::vector<std::string>& chain) {
    return redirect_policy(hosts, status, next, chain);
  };
  return options;
}

Result<net::Client> client(const Endpoints& endpoints, const net::NetConfig& config,
                           std::string_view user_agent) {
  return net::Client::build(client_options(endpoints, user_agent), config);
}

}  // namespace release
