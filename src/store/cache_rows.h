#pragma once

// The library's `cache` table: one text payload a row, the row's number saying what it holds
// (1 the last synced catalog, 2 the charts, 3 the issue list).

#include <optional>
#include <string>
#include <string_view>

#include "runtime/result.h"
#include "store/db/connection.h"

namespace store {

// The row's payload; nothing when there is no such row or it cannot be read.
std::optional<std::string> read_cache_row(db::Connection& connection, int id);

// Stores the payload as the row, replacing what it held.
Status write_cache_row(db::Connection& connection, int id, std::string_view payload);

}  // namespace store
