#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "download/context.h"
#include "download/source.h"
#include "runtime/result.h"
#include "store/transfer.h"

namespace download {

// Puts a paused, failed or cancelled pinned transfer back into the queue once the approval
// window holds a fresh release that still lists its file (tag, name, size and digest), with one
// more attempt; without a source the stored mirror choice stays. Waits on the network (through
// `Context::confirm`), so it runs as a task; answers the re-queued record.
Result<Transfer> resume_download(const std::shared_ptr<Context>& context, std::int64_t id,
                                 std::optional<Source> source);

}  // namespace download
