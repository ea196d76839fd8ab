/*
 * Reads and writes one payload by row id. A read turns every failure into nothing, while a write
 * passes the database error on.
 */
#include "store/cache_rows.h"

#include <cstdint>
#include <utility>

namespace store {

std::optional<std::string> read_cache_row(db::Connection& connection, int id) {
  auto statement = connection.prepare("SELECT payload FROM cache WHERE id=?1");
  if (!statement) return std::nullopt;
  auto row = statement->bind(1, static_cast<std::int64_t>(id)).step();
  // A failed step and a missing row end the same way, so callers cannot tell them apart.
  if (!row || !*row) return std::nullopt;
  auto payload = statement->text(0);
  if (!payload) return std::nullopt;
  return std::move(*payload);
}

Status write_cache_row(db::Connection& connection, int id, std::string_view payload) {
  auto statement = connection.prepare("INSERT OR REPLACE INTO cache(id,payload) VALUES(?1,?2)");
  if (!statement) return std::move(statement).take_error();
  auto done = statement->bind(1, static_cast<std::int64_t>(id)).bind(2, payload).execute();
  if (!done) return std::move(done).take_error();
  return {};
}

}  // namespace store
