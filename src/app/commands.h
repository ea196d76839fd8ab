#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "app/arguments.h"
#include "json/strict.h"
#include "runtime/result.h"

namespace app {

struct Services;

// Synchronous commands run to completion on the caller's thread; asynchronous ones run as
// a task and answer when it ends.
enum class Mode { Sync, Async };

// A command's work once its arguments are decoded: its value, written later as JSON text, or
// its error sentence. A body whose answer is mostly text it already holds writes the JSON itself.
struct Body {
  using Value = Result<json::Ordered> (*)(const std::shared_ptr<Services>& services,
                                          const Arguments& args);
  using Text = Result<std::string> (*)(const std::shared_ptr<Services>& services,
                                       const Arguments& args);

  constexpr Body(std::nullptr_t) {}
  constexpr Body(Value body) : value(body) {}
  constexpr Body(Text body) : text(body) {}

  // The answer's JSON text, or the body's error sentence.
  Result<std::string> operator()(const std::shared_ptr<Services>& services,
                                 const Arguments& args) const;

  friend constexpr bool operator==(const Body& body, std::nullptr_t) {
    return body.value == nullptr && body.text == nullptr;
  }

  Value value = nullptr;
  Text text = nullptr;
};

struct Command {
  std::string_view name;
  Mode mode;
  std::span<const Param> params;  // decoded in this order
  Body body;  // null until the command's work exists; such a name is answered as not found
};

// The 37 commands in the order of the program's command list.
std::span<const Command> commands();

// The command of exactly that name (byte for byte), or null.
const Command* find_command(std::string_view name);

}  // namespace app
