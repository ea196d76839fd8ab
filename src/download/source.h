#pragma once

namespace download {

// Where a transfer's bytes are to come from, as the interface asks: the code host's own
// address or the mirror.
enum class Source { github, mirror };

}  // namespace download
