#pragma once

#include <sqlite3.h>

#include <atomic>
#include <cstdint>

namespace testkit {

// SQLite's clock (`unixepoch()`, CURRENT_TIMESTAMP) for every connection opened while a value
// lives: fixed at the Unix seconds the test sets, so a statement and the test read the same
// time. It is the default file-system layer with only its clock replaced, made the default
// for its lifetime; connections opened under it must be closed before it goes.
class SqliteClock {
 public:
  explicit SqliteClock(std::int64_t unix_seconds) {
    seconds() = unix_seconds;
    base_ = sqlite3_vfs_find(nullptr);
    layer_ = *base_;
    layer_.zName = "testkit-clock";
    layer_.pNext = nullptr;
    layer_.xCurrentTime = &current_time;
    layer_.xCurrentTimeInt64 = &current_time_ms;
    sqlite3_vfs_register(&layer_, 1);
  }
  SqliteClock(const SqliteClock&) = delete;
  SqliteClock& operator=(const SqliteClock&) = delete;
  ~SqliteClock() {
    sqlite3_vfs_register(base_, 1);
    sqlite3_vfs_unregister(&layer_);
  }

  void set(std::int64_t unix_seconds) { seconds() = unix_seconds; }

 private:
  static std::atomic<std::int64_t>& seconds() {
    static std::atomic<std::int64_t> value = 0;
    return value;
  }
  // Milliseconds since the Julian day epoch, as SQLite counts.
  static int current_time_ms(sqlite3_vfs*, sqlite3_int64* now) {
    *now = seconds().load() * 1000 + 210866760000000LL;
    return SQLITE_OK;
  }
  static int current_time(sqlite3_vfs* layer, double* now) {
    sqlite3_int64 milliseconds = 0;
    current_time_ms(layer, &milliseconds);
    *now = static_cast<double>(milliseconds) / 86400000.0;
    return SQLITE_OK;
  }

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs layer_{};
};

}  // namespace testkit
