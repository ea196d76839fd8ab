#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/strict.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "runtime/result.h"

// A repository's facts under the code host's own keys, as one search result carries them.
struct Repository {
  std::string full_name;
  std::optional<std::string> description;
  std::optional<std::string> language;
  std::uint64_t stargazers_count = 0;
  std::vector<std::string> topics;
  std::optional<std::string> pushed_at;
  bool archived = false;

  // Reads one object of the code host's answer: unlisted keys are ignored; a missing required
  // key or a value of the wrong type (a negative or fractional count included) fails with an
  // English description for programmers.
  static Result<Repository> from_value(const json::Value& value);
  // The seven keys in declaration order, a missing optional value as null.
  json::Ordered to_json() const;
};

struct License {
  std::optional<std::string> spdx_id;
};

// A repository's public facts: the search result's fields, then forks and licence.
struct Metadata : Repository {
  std::uint64_t forks_count = 0;
  std::optional<License> license;

  // Reads the code host's answer text strictly (see `Repository::from_value`; also a repeated
  // key, nesting past 128 levels or trailing text fail).
  static Result<Metadata> from_json(std::string_view text);
  // The nine keys in declaration order; `license` as null or {"spdx_id": …}.
  json::Ordered to_json() const;
};

namespace repository {

// The request time-out of a repository request of the REST API.
inline constexpr std::chrono::seconds request_timeout{18};

// The repository's page on the code host's web site, or its releases page; the message of
// `repository::validate` for a bad name.
Result<std::string> github_url(const Endpoints& endpoints, std::string_view name, bool releases);

// GETs "/repos/" + name + suffix from the REST API through the shared client within
// `request_timeout`: the body text for 200, nothing for 404 (the caller decides), otherwise one
// message. A bad name is refused before anything is sent. Safe from any thread.
Result<std::optional<std::string>> metadata(const net::Client& client, const Endpoints& endpoints,
                                            std::string_view name, std::string_view suffix);

// The work of the command `public_repository`: the repository's `Metadata` as JSON, or one
// message. Touches no library data. Safe from any thread.
Result<json::Ordered> public_repository(const net::Client& client, const Endpoints& endpoints,
                                        std::string_view name);

}  // namespace repository
