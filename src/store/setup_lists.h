#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/strict.h"
#include "runtime/result.h"
#include "store/db/connection.h"

// A named list of repositories to install on a machine.
struct SetupList {
  std::int64_t id = 0;
  std::string name;
  std::vector<std::string> repos;

  json::Ordered to_json() const;
};

namespace setup_lists {

inline constexpr std::size_t max_name_length = 40;
inline constexpr std::size_t max_repos = 5000;

// Creates the table of setup lists when it is missing.
Status ensure_table(db::Connection& connection);

// Every list, oldest first, or only the one with `id`.
Result<std::vector<SetupList>> load(db::Connection& connection, std::optional<std::int64_t> id);

// Creates a list (no id) or replaces the list with `id` as a whole; answers what was stored.
Result<SetupList> save(db::Connection& connection, std::optional<std::int64_t> id,
                       std::string_view name, const std::vector<std::string>& repos);

// Deletes the list with `id`.
Status remove(db::Connection& connection, std::int64_t id);

// Drops every entry equal, without regard to ASCII case, to an earlier one; order is kept.
std::vector<std::string> dedupe(const std::vector<std::string>& repos);

}  // namespace setup_lists
