/*
 * Builds the release addresses, a client whose redirects are checked one by one, and the parser
 * that turns the release JSON into a validated manifest. The check and the package download both
 * use this client, so both obey the same redirect rule. The parser accepts an asset only if its
 * address equals the one package_address builds, which is also the one later used as the download
 * source. Failures are reduced to a few fixed sentences, so callers can't tell the exact cause.
 */
#include "download/update_github.h"

#include "download/update_notes.h"
#include "json/strict.h"

namespace update::github {
namespace {

constexpr const char* unreadable = "无法读取 GitHub 正式版";
constexpr const char* invalid = "GitHub 正式版信息无效";
constexpr std::size_t max_requests = 5;  // the first request and four redirects

// An address that can't be parsed gives an empty host. The redirect rule refuses empty hosts
// before it compares, because two unreadable addresses would otherwise count as the same host.
std::string host_of(const std::string& address) {
  Result<net::Url> url = net::Url::parse(address);
  return url ? url->host : std::string();
}

// The result points into the given object, so it must not be used after that object is gone or
// changed.
const json::Value* member(const json::Value& object, const char* key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

std::optional<std::string> text_member(const json::Value& object, const char* key) {
  const json::Value* value = member(object, key);
  if (value == nullptr || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

std::optional<bool> bool_member(const json::Value& object, const char* key) {
  const json::Value* value = member(object, key);
  if (value == nullptr || !value->is_boolean()) return std::nullopt;
  return value->get<bool>();
}

// A text, or nothing for an absent or null member; false for any other type.
bool optional_text(const json::Value& object, const char* key, std::optional<std::string>& out) {
  const json::Value* value = member(object, key);
  // Absent and null leave the output untouched, so the caller's empty optional keeps meaning that
  // no text was given.
  if (value == nullptr || value->is_null()) return true;
  if (!value->is_string()) return false;
  out = value->get<std::string>();
  return true;
}

struct HostedAsset {
  std::string name;
  std::uint64_t size = 0;
  std::string url;
  std::optional<std::string> digest;
};

// Nothing is returned for a malformed entry, and parse then refuses the whole release, even when
// the entry isn't the package it wants. A missing digest is accepted here and refused later, for
// the chosen asset alone.
std::optional<HostedAsset> read_asset(const json::Value& value) {
  if (!value.is_object()) return std::nullopt;
  HostedAsset asset;
  auto name = text_member(value, "name");
  auto url = text_member(value, "browser_download_url");
  const json::Value* size = member(value, "size");
  if (!name || !url || size == nullptr) return std::nullopt;
  const auto bytes = release::byte_count(*size);
  if (!bytes) return std::nullopt;
  if (!optional_text(value, "digest", asset.digest)) return std::nullopt;
  asset.name = std::move(*name);
  asset.url = std::move(*url);
  asset.size = *bytes;
  return asset;
}

}  // namespace

std::string latest_address(const Endpoints& endpoints) {
  return endpoints.github_api + "/repos/" + endpoints.tavelo_owner + "/Tavelo/releases/latest";
}

std::string package_address(const Endpoints& endpoints, std::string_view version,
                            std::string_view file) {
  return endpoints.github_web + "/" + endpoints.tavelo_owner + "/Tavelo/releases/download/v" +
         std::string(version) + "/" + std::string(file);
}

Status redirect_policy(const Endpoints& endpoints, const net::Url& next,
                       const std::vector<std::string>& chain) {
  // The chain holds the addresses requested so far. Sizes 1 to 4 may go on; at 5 another redirect
  // would mean a sixth request.
  if (chain.empty() || chain.size() >= max_requests) return fail(invalid);
  const Result<net::Url> first = net::Url::parse(chain.front());
  // The chain's start is checked, not just its next step. A request that begins on the API root,
  // such as the release check, therefore follows no redirect unless that root shares the web host.
  if (!first || first->host.empty() || first->host != host_of(endpoints.github_web))
    return fail(invalid);
  if (next.scheme != "https" || !next.user.empty() || !next.password.empty() || !next.port.empty())
    return fail(invalid);
  if (next.host.empty() || (next.host != host_of(endpoints.github_objects) &&
                            next.host != host_of(endpoints.github_release_assets)))
    return fail(invalid);
  return {};
}

Result<net::Client> client(const Endpoints& endpoints, const net::NetConfig& config) {
  if (endpoints.tavelo_owner.empty()) return fail(unreadable);
  net::ClientOptions options;
  options.user_agent = std::string(client_agent);
  options.https_only = true;
  options.connect_timeout = std::chrono::seconds(6);
  options.read_timeout = std::chrono::seconds(20);
  // The endpoints are captured by value because the client calls this after the function has
  // returned, when the caller's reference may no longer be valid.
  options.redirect = [endpoints](int, const net::Url& next, const std::vector<std::string>& chain) {
    return redirect_policy(endpoints, next, chain);
  };
  auto built = net::Client::build(std::move(options), config);
  if (!built) return fail(unreadable);
  return built;
}

Result<Manifest> parse(const Endpoints& endpoints, std::string_view text, std::string_view target) {
  const auto parsed = json::parse(text);
  if (!parsed || !parsed->is_object()) return fail(invalid);
  const json::Value& release = *parsed;
  const auto tag = text_member(release, "tag_name");
  const auto draft = bool_member(release, "draft");
  const auto prerelease = bool_member(release, "prerelease");
  const auto published = text_member(release, "published_at");
  const json::Value* listed = member(release, "assets");
  std::optional<std::string> body;
  if (!tag || !draft || !prerelease || !published || listed == nullptr || !listed->is_array() ||
      !optional_text(release, "body", body))
    return fail(invalid);
  std::vector<HostedAsset> assets;
  for (const json::Value& one : *listed) {
    auto asset = read_asset(one);
    if (!asset) return fail(invalid);
    assets.push_back(std::move(*asset));
  }

  // The version is the tag without its first letter: v1.2.3 gives 1.2.3. The package address puts
  // the v back, so a tag without it could not lead to a matching address.
  if (*draft || *prerelease || !tag->starts_with("v")) return fail(invalid);
  const std::string version = tag->substr(1);
  const auto file = manifest_for(version, target);
  if (!file) return fail(invalid);
  const HostedAsset* chosen = nullptr;
  for (const HostedAsset& asset : assets) {
    if (asset.name != *file) continue;
    // Two assets with the wanted name make the choice ambiguous, so the release is refused rather
    // than the first one taken.
    if (chosen != nullptr) return fail(invalid);
    chosen = &asset;
  }
  if (chosen == nullptr) return fail("GitHub 最新正式版暂未提供适用于这台 Mac 的安装包");
  if (chosen->url != package_address(endpoints, version, *file)) return fail(invalid);
  // The prefix is seven characters long, which is why the manifest's digest starts at position 7;
  // approved adds the prefix again for the source record.
  if (!chosen->digest || !chosen->digest->starts_with("sha256:")) return fail(invalid);

  Manifest manifest{
      .version = version,
      .target = std::string(target),
      .file = *file,
      .size = chosen->size,
      .sha256 = chosen->digest->substr(7),
      .published_at = *published,
      .notes = release_notes(body),
  };
  if (!manifest.validate(target)) return fail(invalid);
  return manifest;
}

Result<net::Response> download(const Endpoints& endpoints, const net::NetConfig& config,
                               const Asset& source, std::stop_token stop) {
  auto update_client = client(endpoints, config);
  if (!update_client) return std::move(update_client).take_error();
  net::Request request;
  request.url = source.browser_download_url;
  // No overall timeout is set, unlike the ten seconds of the check. A stalled transfer ends
  // through the client's connect and read limits or through this token.
  request.stop = std::move(stop);
  auto answer = update_client->send(std::move(request));
  if (!answer) return fail(unreadable);
  return answer;
}

}  // namespace update::github
