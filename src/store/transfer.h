#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/strict.h"
#include "runtime/result.h"
#include "store/db/connection.h"

// One download of one file for one repository, as stored in `transfers` and, when pinned,
// `transfer_files`.
struct Transfer {
  std::int64_t id = 0;
  std::string repo;
  std::string name;
  std::uint64_t size = 0;
  std::uint64_t done = 0;
  std::string status;
  std::string message;
  std::int64_t created = 0;
  std::string digest;
  std::string tag;
  std::optional<std::string> expected;
  bool mirror = false;
  std::uint32_t attempt = 0;
  std::string token;
  std::optional<std::string> directory;

  // Maps one row of the transfer select; a value that does not fit its field makes the row
  // unreadable with the database layer's text.
  static Result<Transfer> from_row(const db::Statement& row);

  // The record as the interface receives it: 13 keys, without `token` and `directory`.
  json::Ordered to_json() const;
};

// The words of a transfer's `status`.
namespace transfer_status {
inline constexpr std::string_view queued = "queued";
inline constexpr std::string_view downloading = "downloading";
inline constexpr std::string_view paused = "paused";
inline constexpr std::string_view complete = "complete";
inline constexpr std::string_view failed = "failed";
inline constexpr std::string_view cancelled = "cancelled";
}  // namespace transfer_status

namespace store {

// The repository name of the program's own update package in the transfer records.
inline constexpr std::string_view update_repository = "@tavelo";

// The select that reads transfer rows in the column order `Transfer::from_row` expects.
inline constexpr std::string_view transfer_select =
    "SELECT id,repo,name,size,done,status,message,created,digest,\n"
    "coalesce(tag,''),expected,coalesce(mirror,0),coalesce(attempt,0),coalesce(token,''),"
    "directory\n"
    "FROM transfers LEFT JOIN transfer_files USING(id)";

}  // namespace store
