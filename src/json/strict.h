#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "runtime/result.h"

namespace json {

using Value = nlohmann::json;            // objects with sorted keys: maps built at run time
using Ordered = nlohmann::ordered_json;  // objects in insertion order: records

inline constexpr int max_depth = 128;

// Reads one JSON text strictly: a repeated key in any object, nesting deeper than
// `max_depth`, text after the value or ill-formed UTF-8 are refused. Integer tokens
// ("1", "-2") read as integers; "1.0" and "1e2" read as floats.
// The error text describes the fault in English, for programmers.
template <class Json>
Result<Json> parse_as(std::string_view text);

inline Result<Value> parse(std::string_view text) {
  return parse_as<Value>(text);
}
inline Result<Ordered> parse_ordered(std::string_view text) {
  return parse_as<Ordered>(text);
}

// True for a JSON integer token that fits the 64-bit range, signed or unsigned.
template <class Json>
bool is_integer(const Json& value) {
  return value.is_number_integer();
}

// Compact text with keys in the value's own order and non-ASCII text kept as UTF-8.
template <class Json>
std::string write(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::strict);
}

// Two-space indented text, same rules as `write`.
template <class Json>
std::string write_indented(const Json& value) {
  return value.dump(2, ' ', false, Json::error_handler_t::strict);
}

}  // namespace json
