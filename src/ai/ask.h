#pragma once

#include <cstddef>
#include <string>

#include "ai/prepare.h"
#include "ai/request.h"
#include "runtime/result.h"

namespace ai {

// The most bytes of an answer's body that are read (128 KiB).
inline constexpr std::size_t body_limit = 131'072;

// One call to the user's AI provider: prepares the request, sends it on its own client, maps
// the status before any of the body is read, reads the body under `body_limit` and checks it.
// Answers the checked text or one sentence; keeps nothing. Safe from any thread.
Result<std::string> ask(const Request& request, const Settings& settings);

}  // namespace ai
