#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/strict.h"

// A software action that the `manage` command carries out.
enum class Operation { Install, Upgrade, Uninstall };

namespace store {

// The word of an action, used both on the wire and in the database.
std::string_view operation_word(Operation operation);
// The action for a word, compared exactly; nothing for any other word.
std::optional<Operation> parse_operation(std::string_view word);

}  // namespace store

// One row of the software history as the interface receives it.
struct ActionRecord {
  std::int64_t id = 0;
  std::string repo;
  std::string operation;
  std::string version;
  std::string error;
  std::int64_t created = 0;

  json::Ordered to_json() const;
};
