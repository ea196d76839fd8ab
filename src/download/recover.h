#pragma once

#include "download/queue.h"
#include "runtime/result.h"
#include "store/storage.h"

namespace download {

// At start-up, after the library repaired interrupted rows: sets the saved bytes of every
// pinned paused or failed transfer to what its partial file can still prove, and deletes the
// update package's partial files left by earlier runs. Takes no lock:
// the storage is not shared yet. The first failing update ends the pass with its error.
Status recover(Storage& storage, const Queue& queue);

}  // namespace download
