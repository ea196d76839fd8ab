#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "app/arguments.h"
#include "json/strict.h"
#include "runtime/result.h"

namespace app {

struct Services;

// Synchronous commands run to completion on the caller's thread; asynchronous ones run as
// a task and answer when it ends.
enum class Mode { Sync, Async };

// A command's work once its arguments are decoded: its value, written later as JSON text,
// or its error sentence.
using Body = Result<json::Ordered> (*)(const std::shared_ptr<Services>& services,
                                       const Arguments& args);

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
