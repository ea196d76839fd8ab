/*
 * Fetches a package from the hub in two steps: a batch POST names the object's id and size, then a
 * second request goes to the address found in the answer. The action function checks that answer
 * before the second request is made, and the same address rule covers both the address it names
 * and each later redirect. Both requests share the client passed in, so its redirect rule and
 * timeouts apply to both.
 */
#include "download/update_hub.h"

#include "project/asset.h"
#include "project/text_request.h"
#include "store/update_manifest.h"
#include "text/unicode.h"

namespace update {
namespace {

constexpr const char* unreadable = "无法读取魔搭安装包，请重新检查更新";
constexpr std::string_view media_type = "application/vnd.git-lfs+json";
constexpr std::size_t max_requests = 5;  // the first request and four redirects

// Tab and the visible ASCII characters from space to "~".
bool valid_header_value(std::string_view value) {
  // Line breaks are refused, so a value from the answer can't add header lines of its own. Bytes
  // above 0x7F fail too: they compare below space where char is signed and above the tilde where
  // it is unsigned.
  for (const char c : value)
    if (c != '\t' && (c < ' ' || c > '~')) return false;
  return true;
}

std::string batch_body(std::string_view oid, std::uint64_t size) {
  json::Value body = json::Value::object();  // keys in sorted order
  // One object is asked for, which is why the answer's first entry is the one that gets read.
  body["objects"] = json::Value::array({json::Value{{"oid", oid}, {"size", size}}});
  body["operation"] = "download";
  body["ref"] = json::Value{{"name", "refs/heads/updates"}};
  body["transfers"] = json::Value::array({"basic"});
  return json::write(body);
}

// Anything that isn't an object counts as having no members, so nested lookups in an answer of
// unknown shape need no type test at each level.
const json::Value* member(const json::Value& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

bool trusted(const Endpoints& endpoints, const net::Url& address) {
  // With an empty domain the suffix below would shrink to a single dot and an empty host would
  // equal the domain, so this case is refused first.
  if (endpoints.hub_domain.empty()) return false;
  if (address.scheme != "https" || !address.user.empty() || !address.password.empty() ||
      !address.port.empty())
    return false;
  const std::string& domain = endpoints.hub_domain;
  // The added dot keeps the match on a label boundary: for hub.test, cdn.hub.test passes and
  // nothub.test doesn't.
  return address.host == domain || address.host.ends_with("." + domain);
}

Status hub_redirect_policy(const Endpoints& endpoints, const net::Url& next,
                           const std::vector<std::string>& chain) {
  if (chain.size() >= max_requests || !trusted(endpoints, next)) return fail(unreadable);
  return {};
}

Result<ObjectAction> action(const Endpoints& endpoints, const json::Value& answer,
                            std::string_view oid, std::uint64_t size) {
  const json::Value* objects = member(answer, "objects");
  if (objects == nullptr || !objects->is_array() || objects->empty()) return fail(unreadable);
  const json::Value& object = objects->front();
  const json::Value* id = member(object, "oid");
  if (id == nullptr || !id->is_string() || id->get<std::string>() != oid) return fail(unreadable);
  const json::Value* bytes = member(object, "size");
  // An unreadable size compares unequal to every number, so it is refused together with a wrong
  // one.
  if (bytes == nullptr || release::byte_count(*bytes) != size) return fail(unreadable);
  if (const json::Value* error = member(object, "error"); error != nullptr && !error->is_null())
    return fail(unreadable);
  const json::Value* actions = member(object, "actions");
  const json::Value* download = actions != nullptr ? member(*actions, "download") : nullptr;
  const json::Value* href = download ? member(*download, "href") : nullptr;
  if (href == nullptr || !href->is_string()) return fail(unreadable);
  const Result<net::Url> address = net::Url::parse(href->get<std::string>());
  if (!address || !trusted(endpoints, *address)) return fail(unreadable);

  ObjectAction found{href->get<std::string>(), std::nullopt};
  const json::Value* header = member(*download, "header");
  if (header == nullptr || !header->is_object()) return found;
  // Keys of a JSON object are read in byte order: the first matching name wins.
  for (const auto& [name, value] : header->items()) {
    // If both Authorization and authorization are present, the capitalised key sorts first and
    // decides alone.
    if (!text::ascii_iequal(name, "authorization")) continue;
    // A null value means no credential, and the object is then requested without the header.
    if (value.is_null()) return found;
    // A credential that comes with an address on another host refuses the whole answer; it isn't
    // dropped to go on without it. The host must equal the large-file host exactly, so a subdomain
    // accepted by the address rule isn't enough here.
    if (!value.is_string() || address->host != endpoints.hub_lfs_host ||
        endpoints.hub_lfs_host.empty() || !valid_header_value(value.get<std::string>()))
      return fail(unreadable);
    found.authorization = value.get<std::string>();
    return found;
  }
  return found;
}

Result<net::Client> hub_client(const Endpoints& endpoints, const net::NetConfig& config) {
  if (endpoints.update_mirror.empty() || endpoints.hub_domain.empty()) return fail(unreadable);
  net::ClientOptions options;
  options.user_agent = std::string(client_agent);
  options.https_only = true;
  options.connect_timeout = std::chrono::seconds(10);
  options.read_timeout = std::chrono::seconds(30);
  // Captured by value, since the client outlives this call and may outlive the caller's endpoints.
  options.redirect = [endpoints](int, const net::Url& next, const std::vector<std::string>& chain) {
    return hub_redirect_policy(endpoints, next, chain);
  };
  auto built = net::Client::build(std::move(options), config);
  if (!built) return fail(unreadable);
  return built;
}

Result<net::Response> fetch_package(const Endpoints& endpoints, const net::Client& client,
                                    std::string_view oid, std::uint64_t size,
                                    std::stop_token stop) {
  net::Request batch;
  batch.url = endpoints.update_mirror + "/info/lfs/objects/batch";
  batch.method = net::Method::post;
  batch.headers = {{"Accept", std::string(media_type)}, {"Content-Type", std::string(media_type)}};
  batch.body = batch_body(oid, size);
  batch.timeout = std::chrono::seconds(20);
  // Copied rather than moved, because the second request needs the same token and one stop must be
  // able to end either.
  batch.stop = stop;
  auto answer = client.send(std::move(batch));
  if (!answer || answer->status() >= 400) return fail(unreadable);
  auto text = release::read_text(*answer);
  if (!text) return std::move(text).take_error();
  const auto value = json::parse(*text);
  if (!value) return fail(unreadable);
  auto found = action(endpoints, *value, oid, size);
  if (!found) return std::move(found).take_error();

  net::Request object;
  object.url = found->address;
  if (found->authorization) object.headers.push_back({"Authorization", *found->authorization});
  // This request has no overall limit, while the batch request gets twenty seconds, so the length
  // of the download is bounded by the client's read limit and the token.
  object.stop = std::move(stop);
  auto fetched = client.send(std::move(object));
  if (!fetched) return fail(unreadable);
  return fetched;
}

}  // namespace update
