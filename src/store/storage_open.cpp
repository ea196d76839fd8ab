/*
 * Turns an open SQLite connection into a ready `Storage`: connection settings first, then schema
 * and transfer repair in one transaction, then the late column, then the catalog. Each step needs
 * the one before it, and the first failure ends the opening with that step's error. The catalog is
 * either parsed here or kept as text and parsed by the first `catalog()` call, which reads
 * `catalog_text` and fills `working`.
 */
#include <sqlite3.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "store/cache_rows.h"
#include "store/storage.h"

namespace {

// Connection settings; SQLite ignores the foreign-keys pragma inside a transaction.
constexpr std::string_view opening_pragmas = R"sql(
PRAGMA busy_timeout=3000;
PRAGMA foreign_keys=ON;
)sql";

// Schema and the repair of transfers that an earlier run left in flight, in order, committed
// together.
constexpr std::string_view opening_batch = R"sql(
CREATE TABLE IF NOT EXISTS saved(
  repo TEXT PRIMARY KEY,
  added INTEGER NOT NULL DEFAULT (unixepoch())
);
CREATE TABLE IF NOT EXISTS settings(
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS cache(
  id INTEGER PRIMARY KEY,
  payload TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS project_icons(
  repo TEXT PRIMARY KEY COLLATE NOCASE,
  webp BLOB NOT NULL,
  checked INTEGER NOT NULL DEFAULT (unixepoch())
);
DROP TABLE IF EXISTS monthly_icons;
CREATE TABLE IF NOT EXISTS readmes(
  repo TEXT PRIMARY KEY,
  body TEXT NOT NULL,
  path TEXT NOT NULL,
  clipped INTEGER NOT NULL,
  stamp INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS readme_zh(
  repo TEXT PRIMARY KEY,
  revision TEXT NOT NULL,
  translations TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS software_history(
  id INTEGER PRIMARY KEY,
  repo TEXT NOT NULL,
  operation TEXT NOT NULL,
  version TEXT NOT NULL,
  error TEXT NOT NULL,
  created INTEGER NOT NULL DEFAULT (unixepoch())
);
CREATE TABLE IF NOT EXISTS transfers(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  repo TEXT NOT NULL,
  name TEXT NOT NULL,
  size INTEGER NOT NULL,
  done INTEGER NOT NULL DEFAULT 0,
  status TEXT NOT NULL,
  message TEXT NOT NULL DEFAULT '',
  created INTEGER NOT NULL DEFAULT (unixepoch()),
  digest TEXT NOT NULL DEFAULT '',
  path TEXT
);
CREATE TABLE IF NOT EXISTS transfer_files(
  id INTEGER PRIMARY KEY REFERENCES transfers(id) ON DELETE CASCADE,
  tag TEXT NOT NULL,
  expected TEXT,
  mirror INTEGER NOT NULL,
  attempt INTEGER NOT NULL,
  token TEXT NOT NULL DEFAULT (lower(hex(randomblob(16))))
);
UPDATE transfers SET status='paused',message='上次下载已中断'
WHERE status IN ('queued','downloading') AND id IN (SELECT id FROM transfer_files);
UPDATE transfers SET status='failed',message='上次下载已中断，请重试' WHERE status IN ('queued','downloading');
)sql";

// Adds the `directory` column to a `transfers` table of an earlier version.
Status add_directory_column(db::Connection& connection) {
  // With a column name given, SQLite answers SQLITE_ERROR when the table exists but the column
  // does not, so that code means "add it". The schema batch creates `transfers` without
  // `directory`, so a brand-new database takes this path as well.
  const int code =
      sqlite3_table_column_metadata(connection.handle(), nullptr, "transfers", "directory", nullptr,
                                    nullptr, nullptr, nullptr, nullptr);
  if (code == SQLITE_OK) return {};
  // Other codes say nothing about the column, so they end the opening instead of leading to an
  // ALTER TABLE.
  if (code != SQLITE_ERROR) return fail(connection.error_text());
  return connection.execute_batch("ALTER TABLE transfers ADD COLUMN directory TEXT");
}

}  // namespace

Result<Storage> Storage::open(db::Connection connection, const catalog::Builtin& builtin) {
  if (auto set = connection.execute_batch(opening_pragmas); !set)
    return std::move(set).take_error();
  // IMMEDIATE takes the write lock at the start, so a second process waits here, up to the busy
  // timeout, and not halfway through the schema.
  if (auto begun = connection.execute_batch("BEGIN IMMEDIATE"); !begun) {
    return std::move(begun).take_error();
  }
  // The two updates at the end of the batch depend on their order. Interrupted transfers with a
  // `transfer_files` row become 'paused' first; the second update then finds just those without
  // one and marks them 'failed'. Swapped, all of them would end as 'failed'.
  if (auto prepared = connection.execute_batch(opening_batch); !prepared) {
    (void)connection.execute_batch("ROLLBACK");
    return std::move(prepared).take_error();
  }
  // A COMMIT that fails, for example because the database is busy, can leave the transaction open,
  // hence the rollback here too.
  if (auto committed = connection.execute_batch("COMMIT"); !committed) {
    (void)connection.execute_batch("ROLLBACK");
    return std::move(committed).take_error();
  }
  // Runs after the commit because the check needs `transfers` to exist.
  if (auto added = add_directory_column(connection); !added) return std::move(added).take_error();

  auto projects = catalog::parse_project_index(builtin.projects);
  if (!projects) return std::move(projects).take_error();

  auto index = std::make_shared<const catalog::ProjectIndex>(std::move(*projects));
  // The catalog text stored by the last accepted sync; any failure to read it counts as none.
  const auto stored = store::read_cache_row(connection, 1);
  // Without a stored catalog the prepared text is taken as it is and `working` stays empty, which
  // saves parsing it during the opening.
  if (!stored && !builtin.working.empty()) {
    return Storage{std::move(connection), std::nullopt,
                   std::make_shared<const std::string>(builtin.working), update::Installer{},
                   std::move(index)};
  }
  // Reached with a stored catalog, or with none when there is no prepared text either. A catalog
  // that does not load fails the whole opening.
  auto working = catalog::load(builtin, stored ? std::optional<std::string_view>(*stored)
                                               : std::optional<std::string_view>());
  if (!working) return std::move(working).take_error();
  // The text is written from the loaded catalog, so `catalog_text` and `working` describe the same
  // state.
  auto text = working->to_json();
  if (!text) return std::move(text).take_error();
  return Storage{std::move(connection), std::move(*working),
                 std::make_shared<const std::string>(std::move(*text)), update::Installer{},
                 std::move(index)};
}

// Shares the lazy read of the const overload; dropping const is valid because this object is not
// const here.
Catalog& Storage::catalog() {
  return const_cast<Catalog&>(std::as_const(*this).catalog());
}

const Catalog& Storage::catalog() const {
  // The first call may write `working` even through a const `Storage`, so callers must guard it
  // like a change. Later calls return the same object without parsing again.
  if (!working) {
    // The prepared text is checked against the built-in data when it is made; one that does not
    // read is a broken build.
    auto read = Catalog::from_json(*catalog_text);
    if (!read) {
      std::fputs("bundled catalog\n", stderr);
      std::terminate();
    }
    working = std::move(*read);
  }
  return *working;
}

Result<Storage> Storage::open_file(const std::filesystem::path& path,
                                   const catalog::Builtin& builtin) {
  auto connection = db::Connection::open(path.string());
  if (!connection) return std::move(connection).take_error();
  return open(std::move(*connection), builtin);
}
