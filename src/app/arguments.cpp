/*
 * Turns the JSON arguments of one command into typed values and gives them back by key. `decode`
 * walks the declared parameters, `read` picks the reader for each type, and a reader answers a
 * value or a description of the mismatch, which `decode` completes with the command and key. The
 * accessors go through `find` and `as`, where a mistake in the program throws and does not become
 * an error answer. Keys are kept as views, so the declared parameters must outlive the decoded
 * arguments.
 */
#include "app/arguments.h"

#include <array>
#include <limits>
#include <stdexcept>

namespace app {
namespace {

// The reader's description of a mismatch never repeats the offending value itself.
std::string kind(const json::Value& value) {
  switch (value.type()) {
    case json::Value::value_t::null:
      return "null";
    case json::Value::value_t::boolean:
      return "boolean";
    case json::Value::value_t::number_integer:
    case json::Value::value_t::number_unsigned:
      return "integer";
    case json::Value::value_t::number_float:
      return "floating-point number";
    case json::Value::value_t::string:
      return "string";
    case json::Value::value_t::array:
      return "sequence";
    case json::Value::value_t::object:
      return "map";
    // Covers the library's remaining types, such as binary, which JSON text cannot express.
    default:
      return "value";
  }
}

// A null where text is due gives "invalid type: null, expected a string".
std::string invalid_type(const json::Value& value, std::string_view expected) {
  return "invalid type: " + kind(value) + ", expected " + std::string(expected);
}

// An unsigned integer no larger than `max`, or the description of the mismatch.
Result<std::uint64_t> read_unsigned(const json::Value& value, std::uint64_t max,
                                    std::string_view expected) {
  // This test accepts signed and unsigned integers but no floating-point number, so 5.0 is refused
  // although it is whole.
  if (!value.is_number_integer()) return fail(invalid_type(value, expected));
  // Negative numbers must go before the conversion below: -1 would become 18446744073709551615 and
  // pass when `max` is the 64-bit limit.
  if (!value.is_number_unsigned() && value.get<std::int64_t>() < 0) {
    return fail("invalid value: negative integer, expected " + std::string(expected));
  }
  const auto number = value.get<std::uint64_t>();
  // With the 32-bit limit, 4294967295 passes and 4294967296 is refused.
  if (number > max) {
    return fail("invalid value: integer out of range, expected " + std::string(expected));
  }
  return number;
}

Result<std::int64_t> read_signed(const json::Value& value) {
  constexpr std::string_view expected = "a signed 64-bit integer";
  // Unsigned values come first because `is_number_integer` is true for them as well. Without the
  // limit here, 9223372036854775808 would turn into a negative number.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return fail("invalid value: integer out of range, expected " + std::string(expected));
    }
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return fail(invalid_type(value, expected));
}

Result<std::string> read_text(const json::Value& value) {
  if (!value.is_string()) return fail(invalid_type(value, "a string"));
  return value.get<std::string>();
}

// The first element that is not a string ends the reading and is named by its index, counted from
// 0. An empty array is an empty list.
Result<std::vector<std::string>> read_texts(const json::Value& value) {
  if (!value.is_array()) return fail(invalid_type(value, "a sequence of strings"));
  std::vector<std::string> texts;
  texts.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto& element = value[i];
    if (!element.is_string()) {
      return fail("invalid type: " + kind(element) + " at index " + std::to_string(i) +
                  ", expected a string");
    }
    texts.push_back(element.get<std::string>());
  }
  return texts;
}

// [[0,5],[7,9]] gives two ranges, and [[0,5],[7]] fails with "invalid length 1 at index 1,
// expected an array of two unsigned integers". Start and end are not compared with each other, and
// an empty array gives no ranges.
Result<std::vector<Range>> read_ranges(const json::Value& value) {
  constexpr std::string_view pair = "an array of two unsigned integers";
  if (!value.is_array()) return fail(invalid_type(value, "a sequence of ranges"));
  std::vector<Range> ranges;
  ranges.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const auto& element = value[i];
    const auto at = " at index " + std::to_string(i);
    if (!element.is_array()) {
      return fail("invalid type: " + kind(element) + at + ", expected " + std::string(pair));
    }
    if (element.size() != 2) {
      return fail("invalid length " + std::to_string(element.size()) + at + ", expected " +
                  std::string(pair));
    }
    auto start = read_unsigned(element[0], std::numeric_limits<std::uint64_t>::max(),
                               "an unsigned 64-bit integer");
    // `read_unsigned` does not know the position, so the index is appended to its description.
    if (!start) return fail(start.error() + at);
    auto end = read_unsigned(element[1], std::numeric_limits<std::uint64_t>::max(),
                             "an unsigned 64-bit integer");
    if (!end) return fail(end.error() + at);
    ranges.push_back(Range{*start, *end});
  }
  return ranges;
}

Result<download::Source> read_source(const json::Value& value) {
  constexpr std::string_view expected = "`github` or `mirror`";
  if (!value.is_string()) return fail(invalid_type(value, expected));
  // The reference avoids a copy and needs the type check above, since `get_ref` throws for a value
  // of another type. The words match exactly, so "GitHub" is an unknown variant.
  const auto& word = value.get_ref<const std::string&>();
  if (word == "github") return download::Source::github;
  if (word == "mirror") return download::Source::mirror;
  return fail("unknown variant, expected " + std::string(expected));
}

Result<::Operation> read_operation(const json::Value& value) {
  constexpr std::string_view expected = "one of `install`, `upgrade`, `uninstall`";
  if (!value.is_string()) return fail(invalid_type(value, expected));
  const auto operation = store::parse_operation(value.get_ref<const std::string&>());
  if (!operation) return fail("unknown variant, expected " + std::string(expected));
  return *operation;
}

// This order is shared by the array form of a request and by the positional construction in
// `read_request`. All six are strings, so changing the order in one place would still compile and
// put texts into the wrong members.
constexpr std::array<std::string_view, 6> request_fields = {"provider", "endpoint", "apiKey",
                                                            "model",    "task",     "input"};
using RequestTexts = std::array<std::string, request_fields.size()>;

// The six values in declaration order.
Status read_request_list(const json::Value& value, RequestTexts& texts) {
  // The length check also keeps `value[i]` inside the array, because indexing a constant JSON
  // array checks no bounds.
  if (value.size() != texts.size()) {
    return fail("invalid length " + std::to_string(value.size()) +
                ", expected an AI request of six strings");
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!value[i].is_string()) {
      return fail("invalid type: " + kind(value[i]) + " at index " + std::to_string(i) +
                  ", expected a string");
    }
    texts[i] = value[i].get<std::string>();
  }
  return {};
}

// Unknown keys are looked for before missing ones, so an object with "Model" for "model" is
// reported as having an unknown field, not a missing one. Together the two loops accept exactly
// the six keys, in any order.
Status read_request_object(const json::Value& value, RequestTexts& texts) {
  for (const auto& item : value.items()) {
    bool known = false;
    for (auto field : request_fields) known = known || item.key() == field;
    if (!known) {
      return fail(
          "unknown field, expected one of `provider`, `endpoint`, `apiKey`, `model`, `task`, "
          "`input`");
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto found = value.find(std::string(request_fields[i]));
    // Fields are checked in the order of `request_fields`, so when several are missing the first
    // of that order is named.
    if (found == value.end()) return fail("missing field `" + std::string(request_fields[i]) + "`");
    if (!found->is_string()) {
      return fail("invalid type: " + kind(*found) + " for field `" +
                  std::string(request_fields[i]) + "`, expected a string");
    }
    texts[i] = found->get<std::string>();
  }
  return {};
}

// A request comes as an object with named fields or as an array of six strings. Both fill the same
// `texts`, whose positions then decide which member each string goes to.
Result<ai::Request> read_request(const json::Value& value) {
  if (!value.is_object() && !value.is_array())
    return fail(invalid_type(value, "an AI request object"));
  RequestTexts texts;
  Status read =
      value.is_array() ? read_request_list(value, texts) : read_request_object(value, texts);
  if (!read) return std::move(read).take_error();
  return ai::Request{std::move(texts[0]), std::move(texts[1]), std::move(texts[2]),
                     std::move(texts[3]), std::move(texts[4]), std::move(texts[5])};
}

// Passes an error on unchanged, or wraps the value in the variant under its own type, which is the
// type `as` later asks for.
template <class T>
Result<Arguments::Value> widen(Result<T> read) {
  if (!read) return std::move(read).take_error();
  return Arguments::Value(std::move(*read));
}

// Both `read` and `decode` rely on this list: it lets null through in the one and a missing key in
// the other. An optional type left out here would be treated as required.
bool optional(ArgType type) {
  return type == ArgType::OptionalText || type == ArgType::OptionalI64 || type == ArgType::Source;
}

Result<Arguments::Value> read(ArgType type, const json::Value& value) {
  // Null must be caught before the switch, as the readers refuse it. The empty alternative stands
  // for an absent value.
  if (optional(type) && value.is_null()) return Arguments::Value(std::monostate{});
  switch (type) {
    case ArgType::Text:
    case ArgType::OptionalText:
      return widen(read_text(value));
    case ArgType::Boolean:
      if (!value.is_boolean()) return fail(invalid_type(value, "a boolean"));
      return Arguments::Value(value.get<bool>());
    case ArgType::U32: {
      auto number = read_unsigned(value, std::numeric_limits<std::uint32_t>::max(),
                                  "an unsigned 32-bit integer");
      if (!number) return std::move(number).take_error();
      // The cast picks the 32-bit alternative of the variant; as a 64-bit number, `u32` would not
      // find it. The limit passed above means no digits are lost.
      return Arguments::Value(static_cast<std::uint32_t>(*number));
    }
    case ArgType::I64:
    case ArgType::OptionalI64:
      return widen(read_signed(value));
    case ArgType::TextList:
      return widen(read_texts(value));
    case ArgType::Ranges:
      return widen(read_ranges(value));
    case ArgType::Source:
      return widen(read_source(value));
    case ArgType::Operation:
      return widen(read_operation(value));
    case ArgType::AiRequest:
      return widen(read_request(value));
  }
  // Reached only by a value outside the enumerators, since each case above returns.
  throw std::logic_error("unknown argument type");
}

// The alternative must match exactly, without conversion: a value declared as I64 cannot be read
// with `u32`. An absent optional value read through a plain accessor throws as well.
template <class T>
const T& as(const Arguments::Value& value, std::string_view key) {
  const T* held = std::get_if<T>(&value);
  if (held == nullptr)
    throw std::logic_error("argument " + std::string(key) + " read as another type");
  return *held;
}

// Only the absent case gives an empty optional. A present value of another type still throws in
// `as`.
template <class T>
std::optional<T> as_optional(const Arguments::Value& value, std::string_view key) {
  if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
  return as<T>(value, key);
}

}  // namespace

// An optional argument that was not sent is still found here, because `decode` adds an empty entry
// for it. The throw therefore means that the command does not declare the key. If a key was added
// twice, the first entry wins.
const Arguments::Value& Arguments::find(std::string_view key) const {
  for (const auto& [name, value] : values_) {
    if (name == key) return value;
  }
  throw std::logic_error("argument " + std::string(key) + " is not declared");
}

// The reference points into this object, so it ends with it, and a later `add` may move the
// entries and invalidate it. The same goes for `texts`, `ranges` and `request`; the optional
// accessors return copies.
const std::string& Arguments::text(std::string_view key) const {
  return as<std::string>(find(key), key);
}
std::optional<std::string> Arguments::optional_text(std::string_view key) const {
  return as_optional<std::string>(find(key), key);
}
bool Arguments::boolean(std::string_view key) const {
  return as<bool>(find(key), key);
}
std::uint32_t Arguments::u32(std::string_view key) const {
  return as<std::uint32_t>(find(key), key);
}
std::int64_t Arguments::i64(std::string_view key) const {
  return as<std::int64_t>(find(key), key);
}
std::optional<std::int64_t> Arguments::optional_i64(std::string_view key) const {
  return as_optional<std::int64_t>(find(key), key);
}
const std::vector<std::string>& Arguments::texts(std::string_view key) const {
  return as<std::vector<std::string>>(find(key), key);
}
const std::vector<Range>& Arguments::ranges(std::string_view key) const {
  return as<std::vector<Range>>(find(key), key);
}
std::optional<download::Source> Arguments::source(std::string_view key) const {
  return as_optional<download::Source>(find(key), key);
}
::Operation Arguments::operation(std::string_view key) const {
  return as<::Operation>(find(key), key);
}
const ai::Request& Arguments::request(std::string_view key) const {
  return as<ai::Request>(find(key), key);
}

// A command without parameters skips the loop and accepts whatever was sent, null included.
Result<Arguments> decode(std::string_view command, std::span<const Param> params,
                         const json::Value& args) {
  Arguments decoded;
  for (const auto& param : params) {
    const std::string key(param.key);
    const bool present = args.is_object() && args.contains(key);
    if (!present) {
      if (!optional(param.type)) {
        return fail("command " + std::string(command) + " missing required key " + key);
      }
      // The view from `param` is stored, not the local `key`, which is destroyed at the end of
      // this round and would leave the entry dangling.
      decoded.add(param.key, std::monostate{});
      continue;
    }
    auto value = read(param.type, args.at(key));
    if (!value) {
      // A string sent as the id of `pause` reads: "invalid args `id` for command `pause`: invalid
      // type: string, expected a signed 64-bit integer".
      return fail("invalid args `" + key + "` for command `" + std::string(command) +
                  "`: " + value.error());
    }
    decoded.add(param.key, std::move(*value));
  }
  return decoded;
}

}  // namespace app
