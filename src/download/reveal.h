#pragma once

#include <cstdint>
#include <optional>

#include "download/context.h"
#include "runtime/result.h"

namespace download {

// With an id: shows the completed transfer's published file selected in its folder, provided
// it still lies in the folder stored with the transfer. Without: opens the current download
// folder, creating it first when it is missing.
Status reveal(Context& context, std::optional<std::int64_t> id);

}  // namespace download
