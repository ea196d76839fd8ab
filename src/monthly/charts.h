#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "json/strict.h"
#include "net/client.h"
#include "runtime/result.h"
#include "store/db/connection.h"

// The figures of one repository in the star chart.
struct Stats {
  std::uint64_t stars = 0;  // `stargazers_count` as the code host reported it
  std::string pushed_at;    // `pushed_at` exactly as the code host wrote it (RFC 3339)
  std::int64_t at = 0;      // Unix seconds: the start of the run that recorded these figures

  bool operator==(const Stats&) const = default;
};

// The star chart of the catalog's repositories and the bookkeeping of its refresh.
struct Charts {
  std::map<std::string, Stats> entries;  // by repository name in ASCII lower case
  std::int64_t checked = 0;  // Unix seconds: start of the last run past its cool-down; 0: none
  std::int64_t next = 0;     // Unix seconds: no search request before then; 0: no restriction
  std::string warning;       // for the user about the last run; empty: nothing to say

  // The stored chart (row 2 of `cache`), or the empty chart when there is none or it does not
  // read. Never fails. The caller holds the storage lock.
  static Charts cached(db::Connection& connection);

  // Replaces row 2 of `cache` with the chart; a failure answers the database's own text. The
  // caller holds the storage lock.
  static Status save(const Charts& chart, db::Connection& connection);

  // Merges the `items` of one repository-search answer into `entries`: a well-formed item about
  // a repository of `batch` (lower-case names) replaces its entry, with `at` as its time.
  // Malformed items and items about other repositories are skipped.
  void update(const json::Value& items, const std::vector<std::string>& batch, std::int64_t at);

  bool operator==(const Charts&) const = default;
};

namespace charts {

// The compact JSON form {"entries":{…},"checked":…,"next":…,"warning":"…"}, entries as
// {"stars":…,"pushedAt":"…","at":…}, sorted by name.
json::Ordered to_json(const Charts& chart);

// Reads the JSON form strictly: every key present with its type, integers only, `stars` not
// negative, unknown keys skipped, a repeated key refused. Error texts are for programmers.
Result<Charts> read(std::string_view text);

// The earliest time for the next search request after a limited answer: `now` plus
// "retry-after", or "x-ratelimit-reset" when later, and never earlier than `now` + 65. A
// header counts only when its first value is a whole signed decimal number.
std::int64_t reset_at(const net::Headers& headers, std::int64_t now);

}  // namespace charts
