#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/strict.h"
#include "monthly/monthly.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "runtime/permit.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "runtime/wall_clock.h"
#include "store/storage.h"

namespace monthly {

// What the monthly commands use of the shared state.
struct Sources {
  const net::Client& client;  // the shared client
  runtime::Poisonable<Storage>& storage;
  const Endpoints& endpoints;
  runtime::OnePermit& lock;  // `monthly_lock`: one refresh at a time, later ones wait their turn
  const runtime::WallClock& clock;  // the program's wall clock, for `checked`
};

// A listed project's facts, the answer of `monthly_info`.
struct Info {
  std::optional<std::uint64_t> stars;  // null when the code host gave no count
  std::string license;                 // the SPDX id; empty when none is known
  std::vector<std::string> topics;
  std::string tag;        // of the latest usable release; empty without one
  std::string notes;      // its first 12000 characters
  std::string published;  // its `published_at` as the code host wrote it

  // "stars", "license", "topics", "tag", "notes", "published", in this order.
  json::Ordered to_json() const;
};

// Builds `Info` from the repository's and the latest release's JSON (null when a request failed).
Info info_from(const json::Value& repository, const json::Value& release);

// The work of `refresh_monthly`: fetches the publication's issue list and the new issues (the
// newest held one again when nothing is new), stores their documents and then the merged list,
// and answers it. Any failure changes nothing (documents stored before a failing one stay).
Result<Monthly> refresh(const Sources& sources);

// The work of `monthly_document`: the README of a project listed in the issue, or, without a
// repository, the issue's own document, fresh for six hours, else fetched and checked again.
Result<json::Ordered> document(const Sources& sources, std::uint32_t number,
                               const std::optional<std::string>& repo);

// The work of `monthly_info`: the facts of a project listed in the issue. Failed requests give
// empty fields; only the listing check and the storage lock fail it.
Result<Info> info(const Sources& sources, std::uint32_t number, const std::string& repo);

}  // namespace monthly
