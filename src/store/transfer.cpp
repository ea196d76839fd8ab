/*
 * Converts a joined `transfers` and `transfer_files` row into a `Transfer`, and a `Transfer` into
 * the JSON sent to the interface. Reading goes through a small reader that remembers the first
 * error, so `from_row` can assign all fields in a row and check once at the end.
 */
#include "store/transfer.h"

#include <limits>

namespace {

// Reads every column in order and stops at the first that does not fit.
class RowReader {
 public:
  explicit RowReader(const db::Statement& row) : row_(row) {}

  // A failed read yields an empty value and the caller goes on. Later errors are dropped, so the
  // reported one belongs to the first column that failed.
  template <class T>
  T take(Result<T> value) {
    if (!value) {
      if (!error_) error_ = std::move(value).take_error();
      return T{};
    }
    return std::move(*value);
  }

  std::int64_t int64(int column) { return take(row_.int64(column)); }
  std::uint64_t uint64(int column) { return take(row_.uint64(column)); }
  std::string text(int column) { return take(row_.text(column)); }
  std::optional<std::string> optional_text(int column) { return take(row_.optional_text(column)); }

  // Narrows with a range check: 4294967295 passes, while 4294967296 gives 0 and records an error.
  // If the 64-bit read already failed, the value is 0 and the first error stays.
  std::uint32_t uint32(int column) {
    const auto value = uint64(column);
    if (value > std::numeric_limits<std::uint32_t>::max()) {
      if (!error_) {
        error_ = Error{"Integer " + std::to_string(value) + " out of range at index " +
                       std::to_string(column)};
      }
      return 0;
    }
    return static_cast<std::uint32_t>(value);
  }

  std::optional<Error>& error() { return error_; }

 private:
  const db::Statement& row_;
  std::optional<Error> error_;
};

}  // namespace

// The column numbers follow the order of `store::transfer_select`; a change to that select must be
// made here as well.
Result<Transfer> Transfer::from_row(const db::Statement& row) {
  RowReader read(row);
  Transfer transfer;
  transfer.id = read.int64(0);
  transfer.repo = read.text(1);
  transfer.name = read.text(2);
  transfer.size = read.uint64(3);
  transfer.done = read.uint64(4);
  transfer.status = read.text(5);
  transfer.message = read.text(6);
  transfer.created = read.int64(7);
  transfer.digest = read.text(8);
  transfer.tag = read.text(9);
  transfer.expected = read.optional_text(10);
  transfer.mirror = read.int64(11) != 0;
  transfer.attempt = read.uint32(12);
  transfer.token = read.text(13);
  transfer.directory = read.optional_text(14);
  if (read.error()) return std::move(*read.error());
  return transfer;
}

json::Ordered Transfer::to_json() const {
  json::Ordered out = json::Ordered::object();
  out["id"] = id;
  out["repo"] = repo;
  out["name"] = name;
  out["size"] = size;
  out["done"] = done;
  out["status"] = status;
  out["message"] = message;
  out["created"] = created;
  out["digest"] = digest;
  out["tag"] = tag;
  // A missing digest is written as null, so the key is present either way.
  out["expected"] = expected ? json::Ordered(*expected) : json::Ordered(nullptr);
  out["mirror"] = mirror;
  out["attempt"] = attempt;
  return out;
}
