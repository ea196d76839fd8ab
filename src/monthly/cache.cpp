// The current issue list as row 3 of the library's `cache` table.
#include <optional>
#include <string>
#include <utility>

#include "monthly/builtin.h"
#include "monthly/monthly.h"
#include "store/cache_rows.h"

namespace {

// The stored list when it reads and is complete.
std::optional<Monthly> stored(db::Connection& connection) {
  const auto payload = store::read_cache_row(connection, 3);
  if (!payload) return std::nullopt;
  auto list = monthly::read_monthly(*payload);
  if (!list || !list->is_complete()) return std::nullopt;
  return std::move(*list);
}

}  // namespace

Monthly Monthly::cached(db::Connection& connection) {
  if (auto list = stored(connection)) return std::move(*list);
  return monthly::builtin();
}

std::string Monthly::cached_json(db::Connection& connection) {
  if (auto list = stored(connection)) return json::write(monthly::to_json(*list));
  return monthly::builtin_json();
}

Status Monthly::save(db::Connection& connection, const Monthly& list) {
  const std::string payload = json::write(monthly::to_json(list));
  return store::write_cache_row(connection, 3, payload);
}
