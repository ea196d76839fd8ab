// The current issue list as row 3 of the library's `cache` table.
#include <optional>
#include <string>
#include <utility>

#include "monthly/builtin.h"
#include "monthly/monthly.h"

namespace {

// The stored text, or nothing when there is no row or it cannot be read.
std::optional<std::string> stored_text(db::Connection& connection) {
  auto statement = connection.prepare("SELECT payload FROM cache WHERE id=3");
  if (!statement) return std::nullopt;
  auto row = statement->step();
  if (!row || !*row) return std::nullopt;
  auto payload = statement->text(0);
  if (!payload) return std::nullopt;
  return std::move(*payload);
}

// The stored list when it reads and is complete.
std::optional<Monthly> stored(db::Connection& connection) {
  const auto payload = stored_text(connection);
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
  auto statement = connection.prepare("INSERT OR REPLACE INTO cache(id,payload) VALUES(3,?1)");
  if (!statement) return std::move(statement).take_error();
  auto done = statement->bind(1, std::string_view(payload)).execute();
  if (!done) return std::move(done).take_error();
  return {};
}
