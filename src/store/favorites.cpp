/*
 * Keeps the favourite repositories and the chosen download folder in the database behind
 * `connection`. A change runs one prepared statement to its end, and `favorite` then reads the
 * whole list back through `saved`, so the caller gets what is stored. An error ends the call at
 * once.
 */
#include "store/storage.h"

Result<std::vector<std::string>> Storage::favorite(std::string_view repo, bool save) {
  if (save) {
    // The project index is asked first; only a name outside it goes to `require`, whose error
    // returns before anything is written.
    if (!store::is_project(*this, repo)) {
      if (auto listed = require(repo); !listed) return std::move(listed).take_error();
    }
    auto insert = connection.prepare("INSERT OR IGNORE INTO saved(repo) VALUES(?1)");
    if (!insert) return std::move(insert).take_error();
    insert->bind(1, repo);
    if (auto done = insert->execute(); !done) return std::move(done).take_error();
  } else {
    // The name is not checked here, so a favourite that has left the catalog can still be dropped;
    // an absent one deletes no row and still succeeds.
    auto remove = connection.prepare("DELETE FROM saved WHERE repo=?1");
    if (!remove) return std::move(remove).take_error();
    remove->bind(1, repo);
    if (auto done = remove->execute(); !done) return std::move(done).take_error();
  }
  return saved();
}

Result<std::vector<std::string>> Storage::saved() {
  // Rows with equal `added` are ordered by the higher rowid first.
  auto statement = connection.prepare("SELECT repo FROM saved ORDER BY added DESC, rowid DESC");
  if (!statement) return std::move(statement).take_error();
  std::vector<std::string> repos;
  while (true) {
    auto row = statement->step();
    if (!row) return std::move(row).take_error();
    if (!*row) break;
    auto repo = statement->text(0);
    if (!repo) return std::move(repo).take_error();
    repos.push_back(std::move(*repo));
  }
  return repos;
}

Result<std::filesystem::path> Storage::download_directory(const std::filesystem::path& fallback) {
  // The outer SELECT yields one row even without the setting, with NULL in its column, which
  // becomes `fallback`.
  auto statement =
      connection.prepare("SELECT (SELECT value FROM settings WHERE key='download_directory')");
  if (!statement) return std::move(statement).take_error();
  auto row = statement->step();
  if (!row) return std::move(row).take_error();
  auto value = statement->optional_text(0);
  if (!value) return std::move(value).take_error();
  if (!*value) return fallback;
  return std::filesystem::path(**value);
}

Status Storage::set_download_directory(const std::optional<std::string>& folder) {
  auto statement =
      folder ? connection.prepare(
                   "INSERT OR REPLACE INTO settings(key,value) VALUES('download_directory',?1)")
             : connection.prepare("DELETE FROM settings WHERE key='download_directory'");
  if (!statement) return fail("无法保存下载位置");
  // The DELETE has no parameter to bind.
  if (folder) statement->bind(1, std::string_view(*folder));
  if (auto done = statement->execute(); !done) return fail("无法保存下载位置");
  return {};
}
