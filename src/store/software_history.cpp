/*
 * Writes software actions to the history table and reads the latest back as records for the
 * interface. An action is stored as its word from `operation_word`, and `software_history` passes
 * that word on as stored, without `parse_operation`. The two word functions must therefore change
 * together, and rows already written keep their old words.
 */
#include "store/software_history.h"

#include "store/storage.h"

namespace store {

std::string_view operation_word(Operation operation) {
  switch (operation) {
    case Operation::Install:
      return "install";
    case Operation::Upgrade:
      return "upgrade";
    case Operation::Uninstall:
      return "uninstall";
  }
  // Reached only by a value outside the three enumerators, such as one made by a cast.
  return "install";
}

std::optional<Operation> parse_operation(std::string_view word) {
  if (word == "install") return Operation::Install;
  if (word == "upgrade") return Operation::Upgrade;
  if (word == "uninstall") return Operation::Uninstall;
  return std::nullopt;
}

}  // namespace store

json::Ordered ActionRecord::to_json() const {
  json::Ordered out = json::Ordered::object();
  out["id"] = id;
  out["repo"] = repo;
  out["operation"] = operation;
  out["version"] = version;
  out["error"] = error;
  out["created"] = created;
  return out;
}

Status Storage::record_action(std::string_view repo, Operation operation, std::string_view version,
                              const std::optional<std::string>& error) {
  auto statement = connection.prepare(
      "INSERT INTO software_history(repo,operation,version,error) VALUES(?1,?2,?3,?4)");
  if (!statement) return std::move(statement).take_error();
  statement->bind(1, repo).bind(2, store::operation_word(operation)).bind(3, version);
  // No error is stored as empty text, not NULL, because the history reads this column with `text`,
  // which needs a text value.
  statement->bind(4, error ? std::string_view(*error) : std::string_view(""));
  auto changed = statement->execute();
  if (!changed) return std::move(changed).take_error();
  return {};
}

Result<std::vector<ActionRecord>> Storage::software_history() {
  // Ids order the rows, highest first; from the 101st on they stay in the table but are not
  // returned.
  auto statement = connection.prepare(
      "SELECT id,repo,operation,version,error,created FROM software_history ORDER BY id DESC "
      "LIMIT 100");
  if (!statement) return std::move(statement).take_error();
  std::vector<ActionRecord> records;
  while (true) {
    auto row = statement->step();
    if (!row) return std::move(row).take_error();
    if (!*row) break;
    // The columns are read before the next `step`, which moves on from this row. A wrong type in
    // one of them fails the whole call, so no partial history is returned.
    auto id = statement->int64(0);
    auto repo = statement->text(1);
    auto word = statement->text(2);
    auto version = statement->text(3);
    auto error = statement->text(4);
    auto created = statement->int64(5);
    if (!id) return std::move(id).take_error();
    if (!repo) return std::move(repo).take_error();
    if (!word) return std::move(word).take_error();
    if (!version) return std::move(version).take_error();
    if (!error) return std::move(error).take_error();
    if (!created) return std::move(created).take_error();
    records.push_back(ActionRecord{*id, std::move(*repo), std::move(*word), std::move(*version),
                                   std::move(*error), *created});
  }
  return records;
}
