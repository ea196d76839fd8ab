/*
 * Stores documents in the `readmes` table and reads them back with their translations.
 * `save_document` clips and writes the text, `cached` reads a row through `stored_row`, and both
 * finish in `with_translations`, so a saved document and a later read of it are built the same
 * way. Both work under the storage lock: `save_document` takes it, while `cached` relies on its
 * caller.
 */
#include "project/readme_cache.h"

#include <string>
#include <utility>

#include "store/lock.h"

namespace project {
namespace {

// The byte length of the first `limit` scalar values of valid UTF-8 (all of it when shorter).
std::size_t prefix_bytes(std::string_view utf8, std::size_t limit) {
  std::size_t scalars = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // Bytes of the form 10xxxxxx continue a character, so only lead bytes are counted and the cut
    // falls between characters. For "aé" (3 bytes) a limit of 1 returns 1 and a limit of 2 returns
    // 3.
    if ((byte & 0xC0) == 0x80) continue;
    if (scalars == limit) return i;
    ++scalars;
  }
  return utf8.size();
}

ReadmeDocument with_translations(db::Connection& connection, std::string_view key, std::string text,
                                 std::string path, bool clipped, bool stale) {
  ReadmeDocument document;
  // Must come before `text` and `path` are moved away below; the translations are looked up by
  // this revision.
  document.revision = translation::revision(text, path);
  document.translations = translation::cached(connection, key, document.revision);
  document.text = std::move(text);
  document.path = std::move(path);
  document.stale = stale;
  document.truncated = clipped;
  return document;
}

struct Row {
  std::string body;
  std::string path;
  bool clipped = false;
  bool stale = false;
};

Result<std::optional<Row>> stored_row(db::Connection& connection, std::string_view key) {
  // The age test is strict, so a row saved exactly 21600 s ago is still fresh.
  auto statement = connection.prepare(
      "SELECT body,path,clipped,unixepoch()-stamp>21600 FROM readmes WHERE repo=?1");
  if (!statement) return std::move(statement).take_error();
  statement->bind(1, key);
  auto step = statement->step();
  if (!step) return std::move(step).take_error();
  if (!*step) return std::optional<Row>();
  auto body = statement->text(0);
  if (!body) return std::move(body).take_error();
  auto path = statement->text(1);
  if (!path) return std::move(path).take_error();
  auto clipped = statement->int64(2);
  if (!clipped) return std::move(clipped).take_error();
  auto stale = statement->int64(3);
  if (!stale) return std::move(stale).take_error();
  return std::optional<Row>(Row{std::move(*body), std::move(*path), *clipped != 0, *stale != 0});
}

}  // namespace

Result<std::optional<ReadmeDocument>> cached(db::Connection& connection, std::string_view key) {
  auto row = stored_row(connection, key);
  if (!row) return std::move(row).take_error();
  if (!*row) return std::optional<ReadmeDocument>();
  Row& found = **row;
  return std::optional<ReadmeDocument>(with_translations(
      connection, key, std::move(found.body), std::move(found.path), found.clipped, found.stale));
}

Result<ReadmeDocument> save_document(runtime::Poisonable<Storage>& storage, std::string_view key,
                                     std::string_view text, std::string_view path) {
  const std::size_t kept = prefix_bytes(text, readme_limit);
  // A text of exactly 64000 characters is kept whole and not marked as clipped.
  const bool clipped = kept < text.size();
  const std::string_view body = text.substr(0, kept);

  auto held = lock_storage(storage);
  if (!held) return std::move(held).take_error();
  db::Connection& connection = (*held)->connection;
  {
    // The statement ends with this block, before `with_translations` uses the connection again.
    auto statement = connection.prepare(
        "INSERT OR REPLACE INTO readmes(repo,body,path,clipped,stamp) "
        "VALUES(?1,?2,?3,?4,unixepoch())");
    if (!statement) return std::move(statement).take_error();
    auto done = statement->bind(1, key)
                    .bind(2, body)
                    .bind(3, path)
                    .bind(4, std::int64_t{clipped ? 1 : 0})
                    .execute();
    if (!done) return std::move(done).take_error();
  }
  // The clipped body is passed on, not the full text, so the revision is taken from the same text
  // that `cached` later reads from the row.
  return with_translations(connection, key, std::string(body), std::string(path), clipped, false);
}

}  // namespace project
