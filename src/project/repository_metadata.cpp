/*
 * Fetches a repository's public facts from GitHub, checks them and writes them out again as JSON.
 * `metadata` brings the raw answer, `Metadata::from_json` reads the shared part through
 * `Repository::from_value` and adds forks and licence, and `to_json` writes just those known
 * members. The small readers at the top each check one member's type and name it in their error.
 * `public_repository` runs the whole path and turns every failure to read the facts into one
 * sentence for the user.
 */
#include "project/repository_metadata.h"

#include <utility>

#include "project/text_request.h"
#include "store/names.h"

namespace {

using Object = json::Value;

// Returns the bare error and not a `Result`, so readers with different value types can share it.
Error wrong(std::string_view key, std::string_view wanted) {
  return fail("\"" + std::string(key) + "\" is not " + std::string(wanted));
}

Result<std::string> required_text(const Object& object, std::string_view key) {
  const auto found = object.find(key);
  // Null is refused here like a missing member; `optional_text` is the reader that accepts both.
  if (found == object.end() || !found->is_string()) return wrong(key, "a text");
  return found->get<std::string>();
}

// Missing or null is none; any other value must be a text.
Result<std::optional<std::string>> optional_text(const Object& object, std::string_view key) {
  const auto found = object.find(key);
  // None is a success with an empty optional inside, so callers test the `Result` first and the
  // optional after it.
  if (found == object.end() || found->is_null()) return std::optional<std::string>();
  if (!found->is_string()) return wrong(key, "a text or null");
  return std::optional<std::string>(found->get<std::string>());
}

Result<std::uint64_t> count(const Object& object, std::string_view key) {
  const auto found = object.find(key);
  // A negative number or a fraction, such as -1 or 2.5, is refused and not converted.
  if (found == object.end() || !found->is_number_unsigned()) {
    return wrong(key, "an unsigned integer");
  }
  return found->get<std::uint64_t>();
}

Result<bool> flag(const Object& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_boolean()) return wrong(key, "a boolean");
  return found->get<bool>();
}

Result<std::vector<std::string>> texts(const Object& object, std::string_view key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_array()) return wrong(key, "a list of texts");
  std::vector<std::string> list;
  for (const auto& item : *found) {
    // One item of another type fails the whole list, while an empty list is accepted.
    if (!item.is_string()) return wrong(key, "a list of texts");
    list.push_back(item.get<std::string>());
  }
  return list;
}

Result<std::optional<License>> read_license(const Object& object) {
  const auto found = object.find("license");
  if (found == object.end() || found->is_null()) return std::optional<License>();
  if (!found->is_object()) return wrong("license", "an object or null");
  auto spdx_id = optional_text(*found, "spdx_id");
  if (!spdx_id) return std::move(spdx_id).take_error();
  return std::optional<License>(License{std::move(*spdx_id)});
}

// None is written as JSON null, so the member is present either way.
json::Ordered nullable(const std::optional<std::string>& text) {
  return text ? json::Ordered(*text) : json::Ordered();
}

}  // namespace

// Reads the members one after another and returns the first error, so nothing half-filled gets
// out.
Result<Repository> Repository::from_value(const json::Value& value) {
  if (!value.is_object()) return fail("a repository is not an object");
  auto full_name = required_text(value, "full_name");
  if (!full_name) return std::move(full_name).take_error();
  auto description = optional_text(value, "description");
  if (!description) return std::move(description).take_error();
  auto language = optional_text(value, "language");
  if (!language) return std::move(language).take_error();
  auto stars = count(value, "stargazers_count");
  if (!stars) return std::move(stars).take_error();
  auto topics = texts(value, "topics");
  if (!topics) return std::move(topics).take_error();
  auto pushed_at = optional_text(value, "pushed_at");
  if (!pushed_at) return std::move(pushed_at).take_error();
  auto archived = flag(value, "archived");
  if (!archived) return std::move(archived).take_error();
  // The values are matched by position. `description` and `language` have the same type here, so
  // swapping them would still compile and would mix up the two facts.
  return Repository{std::move(*full_name),
                    std::move(*description),
                    std::move(*language),
                    *stars,
                    std::move(*topics),
                    std::move(*pushed_at),
                    *archived};
}

// Uses the member names that `from_value` reads, and writes null where that reader accepts it.
json::Ordered Repository::to_json() const {
  json::Ordered out = json::Ordered::object();
  out["full_name"] = full_name;
  out["description"] = nullable(description);
  out["language"] = nullable(language);
  out["stargazers_count"] = stargazers_count;
  out["topics"] = topics;
  out["pushed_at"] = nullable(pushed_at);
  out["archived"] = archived;
  return out;
}

Result<Metadata> Metadata::from_json(std::string_view text) {
  auto value = json::parse(text);
  if (!value) return std::move(value).take_error();
  // This also refuses a value that is not an object, so the readers below can rely on having one.
  auto repository = Repository::from_value(*value);
  if (!repository) return std::move(repository).take_error();
  auto forks = count(*value, "forks_count");
  if (!forks) return std::move(forks).take_error();
  auto licence = read_license(*value);
  if (!licence) return std::move(licence).take_error();
  Metadata metadata;
  // Assigns only the `Repository` part of the object; the two members that `Metadata` adds are set
  // separately below.
  static_cast<Repository&>(metadata) = std::move(*repository);
  metadata.forks_count = *forks;
  metadata.license = std::move(*licence);
  return metadata;
}

json::Ordered Metadata::to_json() const {
  // Starting from the shared members puts the added ones at the end.
  json::Ordered out = Repository::to_json();
  out["forks_count"] = forks_count;
  if (license) {
    out["license"] = json::Ordered{{"spdx_id", nullable(license->spdx_id)}};
  } else {
    out["license"] = nullptr;
  }
  return out;
}

namespace repository {

Result<std::string> github_url(const Endpoints& endpoints, std::string_view name, bool releases) {
  // The name goes into the address unescaped, so it has to be validated before the two are joined.
  if (auto valid = validate(name); !valid) return std::move(valid).take_error();
  std::string address = endpoints.github_web + "/" + std::string(name);
  if (releases) address += "/releases";
  return address;
}

// Has three outcomes: the body for status 200, none for 404, and an error for everything else.
// None lets each caller decide what a missing repository or resource means to it.
Result<std::optional<std::string>> metadata(const net::Client& client, const Endpoints& endpoints,
                                            std::string_view name, std::string_view suffix) {
  if (auto valid = validate(name); !valid) return std::move(valid).take_error();
  net::Request request;
  // `suffix` is appended as it stands, so it must bring its own leading slash; an empty one asks
  // for the repository itself.
  request.url = endpoints.github_api + "/repos/" + std::string(name) + std::string(suffix);
  request.timeout = request_timeout;
  Result<net::Response> answer = client.send(std::move(request));
  if (!answer) return fail("无法连接 GitHub，请检查网络后重试");
  switch (const int status = answer->status()) {
    case 200: {
      auto text = release::read_text(*answer);
      if (!text) return std::move(text).take_error();
      return std::optional<std::string>(std::move(*text));
    }
    case 404:
      return std::optional<std::string>();
    case 403:
    case 429:
      return fail("GitHub 访问受限，请稍后重试");
    // Success means exactly 200, so another 2xx status such as 204 also ends here with its number
    // in the message.
    default:
      return fail("GitHub 暂不可用（HTTP " + std::to_string(status) + "）");
  }
}

Result<json::Ordered> public_repository(const net::Client& client, const Endpoints& endpoints,
                                        std::string_view name) {
  auto text = metadata(client, endpoints, name, "");
  if (!text) return std::move(text).take_error();
  // For this caller a 404 is a failure, so the empty optional becomes an error before it is
  // dereferenced.
  if (!*text) return fail("未找到公开仓库，请检查地址或仓库是否已设为私有");
  auto facts = Metadata::from_json(**text);
  // The parser's detailed reason is replaced by one general sentence.
  if (!facts) return fail("无法解析 GitHub 项目信息");
  return facts->to_json();
}

}  // namespace repository
