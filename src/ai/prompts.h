#pragma once

#include <string>
#include <string_view>

namespace ai {

// The system message of a task: its prompt followed by the guard text. Only the four tasks
// have one; any other gives the empty text.
std::string system_prompt(std::string_view task);

}  // namespace ai
