/*
 * Wraps a SQLite connection, its prepared statements and its transactions in types that clean up
 * after themselves and report failures as results. `prepare` takes a statement from the cache or
 * compiles one, the caller binds and steps it, and its destructor hands it back for reuse.
 * `Statement` and `Transaction` hold a plain pointer to their `Connection`, which must therefore
 * outlive them and stay in place. Bind errors wait until `step`, so binds can be chained without a
 * check after each.
 */
#include "store/db/connection.h"

#include <utility>

namespace db {
namespace {

const char* type_name(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "Integer";
    case SQLITE_FLOAT:
      return "Real";
    case SQLITE_TEXT:
      return "Text";
    case SQLITE_BLOB:
      return "Blob";
    default:
      return "Null";
  }
}

}  // namespace

Statement::Statement(Connection* owner, std::string sql, StatementHandle handle)
    : owner_(owner), sql_(std::move(sql)), handle_(std::move(handle)) {}

Statement::Statement(Statement&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      sql_(std::move(other.sql_)),
      handle_(std::move(other.handle_)),
      bind_error_(std::move(other.bind_error_)) {}

Statement::~Statement() {
  if (owner_ == nullptr || !handle_) return;
  // The reset ends an unfinished query. It keeps the bound values, so they are cleared separately;
  // otherwise the next user of this SQL could run with old parameters.
  sqlite3_reset(handle_.get());
  sqlite3_clear_bindings(handle_.get());
  owner_->give_back(std::move(sql_), std::move(handle_));
}

Statement& Statement::bind(int index, std::int64_t value) {
  // Parameter indexes start at 1. The first failure is kept, and later ones do not replace its
  // text.
  if (sqlite3_bind_int64(handle_.get(), index, value) != SQLITE_OK && bind_error_.empty()) {
    bind_error_ = owner_->error_text();
  }
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLite stores NULL for a null pointer, so an empty view binds as empty text explicitly.
  const char* bytes = value.data() != nullptr ? value.data() : "";
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away right after
  // the bind.
  if (sqlite3_bind_text64(handle_.get(), index, bytes, value.size(), SQLITE_TRANSIENT,
                          SQLITE_UTF8) != SQLITE_OK &&
      bind_error_.empty()) {
    bind_error_ = owner_->error_text();
  }
  return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& value) {
  // An absent value is stored as NULL, while a present but empty one stays empty text.
  return value ? bind(index, std::string_view(*value)) : bind_null(index);
}

Statement& Statement::bind_blob(int index, std::string_view bytes) {
  // As with text, a null pointer would bind NULL instead of an empty blob.
  const char* data = bytes.data() != nullptr ? bytes.data() : "";
  if (sqlite3_bind_blob64(handle_.get(), index, data, bytes.size(), SQLITE_TRANSIENT) !=
          SQLITE_OK &&
      bind_error_.empty()) {
    bind_error_ = owner_->error_text();
  }
  return *this;
}

Statement& Statement::bind_null(int index) {
  if (sqlite3_bind_null(handle_.get(), index) != SQLITE_OK && bind_error_.empty()) {
    bind_error_ = owner_->error_text();
  }
  return *this;
}

Error Statement::error() const {
  return Error{owner_->error_text()};
}

Result<bool> Statement::step() {
  // A bind error is not cleared, so every later step of this statement fails with the same text.
  if (!bind_error_.empty()) return Error{bind_error_};
  const int code = sqlite3_step(handle_.get());
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  return error();
}

// Runs to the end and discards rows. The returned count is that of the connection's latest INSERT,
// UPDATE or DELETE, so after any other statement it is left over from an earlier one.
Result<int> Statement::execute() {
  while (true) {
    auto row = step();
    if (!row) return std::move(row).take_error();
    if (!*row) break;
  }
  return sqlite3_changes(owner_->handle());
}

// Reading a NULL `payload` as text gives "Invalid column type Null at index: 0, name: payload
// (expected Text)".
Error Statement::column_type_error(int column, const char* wanted) const {
  const char* name = sqlite3_column_name(handle_.get(), column);
  return Error{std::string("Invalid column type ") +
               type_name(sqlite3_column_type(handle_.get(), column)) +
               " at index: " + std::to_string(column) + ", name: " + (name ? name : "") +
               " (expected " + wanted + ")"};
}

Result<std::int64_t> Statement::int64(int column) const {
  // SQLite would quietly convert other types, reading the text "12" as 12, so the stored type is
  // checked first.
  if (sqlite3_column_type(handle_.get(), column) != SQLITE_INTEGER) {
    return column_type_error(column, "Integer");
  }
  return static_cast<std::int64_t>(sqlite3_column_int64(handle_.get(), column));
}

Result<std::uint64_t> Statement::uint64(int column) const {
  auto value = int64(column);
  if (!value) return std::move(value).take_error();
  // SQLite integers are signed: -1 is refused here, not wrapped to 2^64-1, and the largest result
  // is 2^63-1.
  if (*value < 0) {
    return Error{"Integer " + std::to_string(*value) + " out of range at index " +
                 std::to_string(column)};
  }
  return static_cast<std::uint64_t>(*value);
}

Result<std::string> Statement::text(int column) const {
  if (sqlite3_column_type(handle_.get(), column) != SQLITE_TEXT) {
    return column_type_error(column, "Text");
  }
  const auto* bytes = sqlite3_column_text(handle_.get(), column);
  // The byte count is asked for after the text pointer, so it fits that form, and it keeps any NUL
  // bytes inside the value.
  const int size = sqlite3_column_bytes(handle_.get(), column);
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

Result<std::optional<std::string>> Statement::optional_text(int column) const {
  if (is_null(column)) return std::optional<std::string>();
  auto value = text(column);
  if (!value) return std::move(value).take_error();
  return std::optional<std::string>(std::move(*value));
}

Result<std::string> Statement::blob(int column) const {
  if (sqlite3_column_type(handle_.get(), column) != SQLITE_BLOB) {
    return column_type_error(column, "Blob");
  }
  const void* bytes = sqlite3_column_blob(handle_.get(), column);
  const int size = sqlite3_column_bytes(handle_.get(), column);
  return std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

bool Statement::is_null(int column) const {
  return sqlite3_column_type(handle_.get(), column) == SQLITE_NULL;
}

Connection::Connection(sqlite3* handle)
    : handle_(handle), cache_(std::make_unique<std::list<Cached>>()) {}

Result<Connection> Connection::open(const std::string& path) {
  // `c_str()` would end at an embedded NUL and open a different, shorter path.
  if (path.find('\0') != std::string::npos) return fail("nul byte found in provided data");
  sqlite3* raw = nullptr;
  // With SQLITE_OPEN_URI, a path starting with `file:` is read as a URI. SQLITE_OPEN_NOMUTEX drops
  // SQLite's own locking, so two threads must not use the connection at once.
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  const int code = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
  // SQLite can return a handle even when opening fails, and the detailed error is read from it;
  // only a null handle falls back to the general text for the code.
  Connection connection(raw);
  if (code != SQLITE_OK) {
    return Error{raw ? connection.error_text() : std::string(sqlite3_errstr(code))};
  }
  sqlite3_extended_result_codes(raw, 1);
  return connection;
}

Status Connection::execute_batch(std::string_view sql) {
  const char* rest = sql.data();
  const char* end = sql.data() + sql.size();
  while (rest < end) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // Compiles one statement per pass and leaves `tail` behind it: for "A; B" the second pass
    // starts at " B". Statements that ran before a failure are not undone here.
    if (sqlite3_prepare_v2(handle(), rest, static_cast<int>(end - rest), &raw, &tail) !=
        SQLITE_OK) {
      return Error{error_text()};
    }
    StatementHandle statement(raw);
    rest = tail;
    if (!statement) continue;  // only whitespace or a comment was left
    int code;
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (code != SQLITE_DONE) return Error{error_text()};
  }
  return {};
}

Result<Statement> Connection::prepare(std::string_view sql) {
  for (auto it = cache_->begin(); it != cache_->end(); ++it) {
    // The match is on the exact SQL text. A hit leaves the cache while in use, so preparing the
    // same SQL again meanwhile compiles a second handle.
    if (it->sql == sql) {
      Statement statement(this, std::move(it->sql), std::move(it->handle));
      cache_->erase(it);
      return statement;
    }
  }
  sqlite3_stmt* raw = nullptr;
  // No tail is requested, so only the first statement in `sql` is compiled; `execute_batch`
  // handles several.
  if (sqlite3_prepare_v2(handle(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(raw);
    return Error{error_text()};
  }
  return Statement(this, std::string(sql), StatementHandle(raw));
}

void Connection::give_back(std::string sql, StatementHandle handle) {
  // The latest return goes to the front, so past the capacity the statement returned longest ago
  // is dropped.
  cache_->push_front(Cached{std::move(sql), std::move(handle)});
  while (cache_->size() > cache_capacity) cache_->pop_back();
}

std::int64_t Connection::last_insert_rowid() const {
  return sqlite3_last_insert_rowid(handle());
}

std::string Connection::error_text() const {
  // Describes the connection's most recent failed call, so it must be read before another SQLite
  // call replaces it.
  return sqlite3_errmsg(handle());
}

Result<Transaction> Transaction::begin(Connection& connection) {
  // DEFERRED takes no lock yet, so a conflict with another connection shows up at a later read or
  // write, not here.
  if (auto begun = connection.execute_batch("BEGIN DEFERRED"); !begun) {
    return std::move(begun).take_error();
  }
  return Transaction(&connection);
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)) {}

Transaction::~Transaction() {
  // A destructor cannot report a failure, so the result of the rollback is discarded.
  if (connection_ != nullptr) (void)connection_->execute_batch("ROLLBACK");
}

Status Transaction::commit() {
  auto committed = connection_->execute_batch("COMMIT");
  // A failed commit keeps the pointer, so the caller can try again or let the destructor roll
  // back. After a success it is null, and `commit` must not be called again.
  if (committed) connection_ = nullptr;
  return committed;
}

}  // namespace db
