#pragma once

#include <string>
#include <string_view>

#include "json/strict.h"

namespace json {

// The member `key` of a JSON object; none when the value is not an object or lacks the key.
inline const Value* member(const Value& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// The member `key` when it is a text; none otherwise.
inline const std::string* text_member(const Value& object, std::string_view key) {
  const Value* value = member(object, key);
  return value != nullptr && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

}  // namespace json
