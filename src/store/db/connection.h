#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/result.h"

namespace db {

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

class Connection;

// A prepared statement borrowed from the connection's cache; on destruction it is reset,
// its bindings cleared, and it goes back to the cache.
class Statement {
 public:
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  ~Statement();

  // Parameters are numbered from 1, as ?1 to ?n in the statement text.
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const std::optional<std::string>& value);
  Statement& bind_blob(int index, std::string_view bytes);
  Statement& bind_null(int index);

  // Advances to the next row: true with a row, false when done, or the database's error text.
  Result<bool> step();
  // Runs the statement to its end and answers the number of changed rows.
  Result<int> execute();

  // Column readers check the stored type and answer a database-layer error when it differs.
  Result<std::int64_t> int64(int column) const;
  Result<std::uint64_t> uint64(int column) const;
  Result<std::string> text(int column) const;
  Result<std::optional<std::string>> optional_text(int column) const;
  Result<std::string> blob(int column) const;
  bool is_null(int column) const;

 private:
  friend class Connection;
  Statement(Connection* owner, std::string sql, StatementHandle handle);
  Error error() const;
  Error column_type_error(int column, const char* wanted) const;

  Connection* owner_;
  std::string sql_;
  StatementHandle handle_;
  std::string bind_error_;
};

// The one SQLite connection of the library. Not safe to share between threads: callers
// hold the storage lock while they use it. Statements borrowed from it must be released
// before the connection is moved.
class Connection {
 public:
  // Opens read-write, created when missing, URI file names accepted, without SQLite's own mutex.
  static Result<Connection> open(const std::string& path);

  Connection(Connection&&) noexcept = default;
  Connection& operator=(Connection&&) noexcept = default;
  ~Connection() = default;

  // Runs a batch of statements in order; the first failing one stops the batch.
  Status execute_batch(std::string_view sql);
  // A prepared statement, from a cache of up to `cache_capacity` statements keyed by text.
  Result<Statement> prepare(std::string_view sql);

  std::int64_t last_insert_rowid() const;
  std::string error_text() const;
  sqlite3* handle() const { return handle_.get(); }

  static constexpr std::size_t cache_capacity = 16;

 private:
  friend class Statement;
  struct ConnectionDeleter {
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
  };
  struct Cached {
    std::string sql;
    StatementHandle handle;
  };
  explicit Connection(sqlite3* handle);
  void give_back(std::string sql, StatementHandle handle);

  // The cache is declared after the handle so that its statements are finalized first.
  std::unique_ptr<sqlite3, ConnectionDeleter> handle_;
  std::unique_ptr<std::list<Cached>> cache_;
};

// A deferred transaction that rolls back unless committed.
class Transaction {
 public:
  static Result<Transaction> begin(Connection& connection);
  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  Status commit();

 private:
  explicit Transaction(Connection* connection) : connection_(connection) {}
  Connection* connection_;
};

}  // namespace db
