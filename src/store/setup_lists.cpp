/*
 * Stores named repository lists in one SQLite table, each list a row with its repositories as JSON
 * array text. `load`, `save` and `remove` first create the table when it is missing, so none
 * depends on an earlier call. `save` checks its input before touching the database and returns
 * what it stored; `load` parses the arrays again.
 */
#include "store/setup_lists.h"

#include <sqlite3.h>

#include <set>

#include "store/names.h"
#include "text/unicode.h"

namespace setup_lists {
namespace {

constexpr std::string_view no_such_list = "清单已不存在";

// Control characters and the bidirectional marks, embeddings, overrides and isolates.
bool refused_in_name(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool acceptable_name(std::string_view trimmed) {
  // Length is counted in characters, not bytes: 40 Chinese characters of 3 bytes each still pass.
  const auto scalars = text::decode(trimmed);
  if (scalars.empty() || scalars.size() > max_name_length) return false;
  for (const char32_t c : scalars) {
    if (refused_in_name(c)) return false;
  }
  return true;
}

bool acceptable_repos(const std::vector<std::string>& repos) {
  // Counted before `dedupe` runs in `save`, so 5001 entries are refused even when some repeat.
  if (repos.size() > max_repos) return false;
  for (const auto& repo : repos) {
    if (!store::valid_repo(repo)) return false;
  }
  return true;
}

// The answer of a failed write, read from the connection before the statement is reset:
// another list with the same name key, or the database's own text.
Error save_error(const db::Connection& connection, Error failure) {
  // The low byte of an extended code is the primary one: 2067, a UNIQUE violation, gives 19, which
  // is SQLITE_CONSTRAINT.
  if ((sqlite3_errcode(connection.handle()) & 0xFF) == SQLITE_CONSTRAINT) {
    return fail("已有同名清单，请换个名称");
  }
  return failure;
}

std::optional<std::vector<std::string>> read_repos(std::string_view stored) {
  auto document = json::parse(stored);
  // An empty array is a valid list; one entry that is not a string refuses the whole text.
  if (!document || !document->is_array()) return std::nullopt;
  std::vector<std::string> repos;
  repos.reserve(document->size());
  for (const auto& repo : *document) {
    if (!repo.is_string()) return std::nullopt;
    repos.push_back(repo.get<std::string>());
  }
  return repos;
}

}  // namespace

Status ensure_table(db::Connection& connection) {
  return connection.execute_batch(
      "CREATE TABLE IF NOT EXISTS setup_lists(\n"
      "  id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
      "  name TEXT NOT NULL,\n"
      "  name_key TEXT NOT NULL UNIQUE,\n"
      "  repos TEXT NOT NULL\n"
      ")");
}

Result<std::vector<SetupList>> load(db::Connection& connection, std::optional<std::int64_t> id) {
  if (auto ready = ensure_table(connection); !ready) return std::move(ready).take_error();
  // One statement serves both uses: a NULL parameter makes the condition true for every row. An
  // unknown id gives an empty vector, not an error.
  auto statement = connection.prepare(
      "SELECT id,name,repos FROM setup_lists WHERE ?1 IS NULL OR id=?1 ORDER BY id");
  if (!statement) return std::move(statement).take_error();
  if (id) {
    statement->bind(1, *id);
  } else {
    statement->bind_null(1);
  }
  std::vector<SetupList> lists;
  while (true) {
    auto row = statement->step();
    if (!row) return std::move(row).take_error();
    if (!*row) break;
    auto list_id = statement->int64(0);
    if (!list_id) return std::move(list_id).take_error();
    auto name = statement->text(1);
    if (!name) return std::move(name).take_error();
    auto stored = statement->text(2);
    if (!stored) return fail("无法读取清单内容");
    auto repos = read_repos(*stored);
    // One unreadable row fails the whole load instead of being left out.
    if (!repos) return fail("无法读取清单内容");
    lists.push_back(SetupList{*list_id, std::move(*name), std::move(*repos)});
  }
  return lists;
}

Result<SetupList> save(db::Connection& connection, std::optional<std::int64_t> id,
                       std::string_view name, const std::vector<std::string>& repos) {
  // Invalid UTF-8 becomes an empty view, which `acceptable_name` refuses. `trimmed` may point into
  // the caller's `name`, so the result at the end takes its own copy.
  const std::string_view trimmed = text::valid_utf8(name) ? text::trim(name) : std::string_view();
  if (!acceptable_name(trimmed)) return fail("清单名称须为 1 到 40 个字符，不能包含控制字符");
  if (!acceptable_repos(repos)) return fail("清单最多包含 5000 项，且项目标识必须有效");
  auto kept = dedupe(repos);
  const std::string stored = json::write(json::Value(kept));
  if (auto ready = ensure_table(connection); !ready) return std::move(ready).take_error();
  // The UNIQUE column holds this lowered key, so "Tools" and "tools" clash while `name` keeps its
  // spelling.
  const std::string key = text::lower(trimmed);

  // Both texts use the same parameter numbers, so the binding below is shared.
  auto statement = connection.prepare(
      id ? "UPDATE setup_lists SET name=?2,name_key=?3,repos=?4 WHERE id=?1 RETURNING id"
         : "INSERT INTO setup_lists(id,name,name_key,repos) VALUES(?1,?2,?3,?4) RETURNING id");
  if (!statement) return std::move(statement).take_error();
  if (id) {
    statement->bind(1, *id);
  } else {
    // A NULL id makes SQLite assign a new one, which RETURNING hands back.
    statement->bind_null(1);
  }
  statement->bind(2, trimmed).bind(3, std::string_view(key)).bind(4, std::string_view(stored));
  auto row = statement->step();
  if (!row) return save_error(connection, std::move(row).take_error());
  // An UPDATE that matches no id returns no row, so this is the case of a list that is gone.
  if (!*row) return fail(std::string(no_such_list));
  auto saved_id = statement->int64(0);
  if (!saved_id) return std::move(saved_id).take_error();
  // The first step stopped at the returned row, and the id is read before moving past it. Running
  // on completes the statement, and a failure there fails the save.
  if (auto finished = statement->execute(); !finished) {
    return save_error(connection, std::move(finished).take_error());
  }
  return SetupList{*saved_id, std::string(trimmed), std::move(kept)};
}

Status remove(db::Connection& connection, std::int64_t id) {
  if (auto ready = ensure_table(connection); !ready) return ready;
  auto statement = connection.prepare("DELETE FROM setup_lists WHERE id=?1");
  if (!statement) return std::move(statement).take_error();
  statement->bind(1, id);
  auto deleted = statement->execute();
  if (!deleted) return std::move(deleted).take_error();
  // Zero changed rows means that no list had this id.
  if (*deleted == 0) return fail(std::string(no_such_list));
  return {};
}

std::vector<std::string> dedupe(const std::vector<std::string>& repos) {
  std::set<std::string, std::less<>> seen;
  std::vector<std::string> kept;
  for (const auto& repo : repos) {
    // The set holds lowered names, the result the first spelling: "A/b", "a/B", "c/d" gives "A/b",
    // "c/d".
    if (seen.insert(text::ascii_lower(repo)).second) kept.push_back(repo);
  }
  return kept;
}

}  // namespace setup_lists

json::Ordered SetupList::to_json() const {
  json::Ordered out = json::Ordered::object();
  out["id"] = id;
  out["name"] = name;
  out["repos"] = repos;
  return out;
}
