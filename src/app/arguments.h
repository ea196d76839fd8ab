#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ai/request.h"
#include "download/source.h"
#include "json/strict.h"
#include "runtime/result.h"
#include "store/software_history.h"

namespace app {

// How one command argument is read from its JSON value.
enum class ArgType {
  Text,          // a string
  OptionalText,  // a string; null or a missing key is absent
  Boolean,
  U32,          // a non-negative integer below 2^32
  I64,          // a signed 64-bit integer
  OptionalI64,  // as I64; null or a missing key is absent
  TextList,     // an array of strings
  Ranges,       // an array of [start, end] pairs of unsigned 64-bit integers
  Source,       // "github" or "mirror"; null or a missing key is absent
  Operation,    // "install", "upgrade" or "uninstall"
  AiRequest,    // an object of exactly the six text keys of an AI request
};

struct Param {
  std::string_view key;
  ArgType type;
};

// One excerpt of a source text, as UTF-16 offsets.
struct Range {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  bool operator==(const Range&) const = default;
};

// The decoded arguments of one command call, read by key. Asking for a key the command does
// not declare, or with another type than declared, is a programmer error and throws.
class Arguments {
 public:
  using Value = std::variant<std::monostate, std::string, bool, std::uint32_t, std::int64_t,
                             std::vector<std::string>, std::vector<Range>, download::Source,
                             ::Operation, ai::Request>;

  void add(std::string_view key, Value value) { values_.emplace_back(key, std::move(value)); }

  const std::string& text(std::string_view key) const;
  std::optional<std::string> optional_text(std::string_view key) const;
  bool boolean(std::string_view key) const;
  std::uint32_t u32(std::string_view key) const;
  std::int64_t i64(std::string_view key) const;
  std::optional<std::int64_t> optional_i64(std::string_view key) const;
  const std::vector<std::string>& texts(std::string_view key) const;
  const std::vector<Range>& ranges(std::string_view key) const;
  std::optional<download::Source> source(std::string_view key) const;
  ::Operation operation(std::string_view key) const;
  const ai::Request& request(std::string_view key) const;

 private:
  const Value& find(std::string_view key) const;

  std::vector<std::pair<std::string_view, Value>> values_;
};

// Reads the arguments of `command` from the arguments object, in the order of `params`.
// The first argument that fails ends decoding with
// "command {} missing required key {}" or "invalid args `{}` for command `{}`: {}".
// Keys that the command does not declare are ignored. A value that is not an object counts
// as an object without keys.
Result<Arguments> decode(std::string_view command, std::span<const Param> params,
                         const json::Value& args);

}  // namespace app
