#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/result.h"
#include "store/catalog.h"
#include "store/db/connection.h"
#include "store/installer.h"
#include "store/software_history.h"
#include "store/transfer.h"

// The library store: the one SQLite connection, the working catalog and the self-update state,
// and the project index read with it. Every use after opening goes through the storage lock;
// the project index may be shared and read without it.
class Storage {
 public:
  // Prepares the schema, repairs transfers left in flight by an earlier run and chooses the
  // catalog. Owns the connection from then on; on failure it is closed with the storage.
  static Result<Storage> open(db::Connection connection, const catalog::Builtin& builtin);
  // Opens the library file read-write (created when missing) and then the storage on it.
  static Result<Storage> open_file(const std::filesystem::path& path,
                                   const catalog::Builtin& builtin);

  // Transfer records.
  Result<Transfer> add_transfer(std::string_view repo, std::string_view name, std::uint64_t size,
                                const std::optional<std::string>& expected);
  Status pin(Transfer& transfer, std::string_view tag, const std::optional<std::string>& expected,
             bool mirror);
  Status update(const Transfer& transfer, const std::optional<std::string>& path);
  Result<std::vector<Transfer>> history();
  Result<Transfer> transfer(std::int64_t id);
  Status requeue(Transfer& transfer, bool mirror);
  Status remove_transfer(std::int64_t id);

  // Favourites, newest first.
  Result<std::vector<std::string>> favorite(std::string_view repo, bool save);
  Result<std::vector<std::string>> saved();

  // The stored download folder, or `fallback` when none is stored.
  Result<std::filesystem::path> download_directory(const std::filesystem::path& fallback);
  // Stores a folder, or returns to the default folder when given none.
  Status set_download_directory(const std::optional<std::string>& folder);

  // Software history.
  Status record_action(std::string_view repo, Operation operation, std::string_view version,
                       const std::optional<std::string>& error);
  Result<std::vector<ActionRecord>> software_history();

  // Admission checks of repository names.
  Status require(std::string_view repo) const;
  Status require_directory(std::string_view repo) const;
  Status require_external(std::string_view repo) const;
  Status require_known(std::string_view repo, const std::optional<std::string>& digest) const;

  // Validates and builds a downloaded catalog text and, unless it is older than the current
  // catalog, stores the text as cache row 1 and makes the built catalog current.
  Result<Catalog> save_catalog(std::string_view text, const catalog::Builtin& builtin);

  // The working catalog. A library opened on the built-in catalog's prepared text reads the
  // catalog from that text only when it is first asked for.
  Catalog& catalog();
  const Catalog& catalog() const;

  db::Connection connection;
  mutable std::optional<Catalog> working;  // empty until `catalog()` reads `catalog_text`
  // The compact JSON of the catalog, written once whenever the catalog is made.
  std::shared_ptr<const std::string> catalog_text;
  update::Installer installer;
  std::shared_ptr<const catalog::ProjectIndex> projects;
};

namespace store {

// True when the text is a key of the project index, compared exactly. The index never changes,
// so a copy of `Storage::projects` may be read without the storage lock.
bool is_project(const Storage& storage, std::string_view repo);

}  // namespace store
