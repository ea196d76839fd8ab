#pragma once

#include "json/strict.h"

namespace release {

// The member `key` of a JSON object; none when the value is not an object or lacks the key.
inline const json::Value* member(const json::Value& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace release
