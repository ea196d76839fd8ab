#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "download/context.h"
#include "project/asset.h"
#include "runtime/result.h"
#include "runtime/stop.h"
#include "store/transfer.h"

// The front of the download machinery: the operations behind the commands `download`,
// `pause`, `cancel` and `remove_transfer`, the insertion of the self-update package and the
// spawning of workers. None of them waits on the network; each answers its failure as the one
// sentence the interface shows.
namespace download {

// Queues the confirmed release's file `name` of `repo`, through the mirror when asked, and
// starts its worker; answers the new "queued" record.
Result<Transfer> start(const std::shared_ptr<Context>& context, std::string_view repo,
                       std::string_view name, bool mirror);

// Queues the unpinned transfer of `source` under `repo` and starts its worker.
Result<Transfer> enqueue(const std::shared_ptr<Context>& context, std::string_view repo,
                         const Asset& source);

// Registers a stop channel for the transfer (dropping an older worker's, which then ends as
// cancelled) and spawns its worker, detached; answers the record.
Result<Transfer> schedule(const std::shared_ptr<Context>& context, Transfer transfer, Asset source);

// Asks the transfer's worker to pause; the worker stores the pause and announces it.
Status pause(Context& context, std::int64_t id);

// Stops a running transfer, or cancels a paused one without a task at once (stored, partial
// file deleted, one event). A cancel that reaches a worker already stopping on a pause still
// ends the transfer as cancelled. Anything else answers success and changes nothing.
Status cancel(Context& context, std::int64_t id);

// Deletes a complete, failed or cancelled transfer's row, and a failed one's partial file.
Status remove(Context& context, std::int64_t id);

// Turns a received stop into the final status of a transfer; answers the message to store.
std::string stopped(Transfer& transfer, runtime::Stop stop);

// Points the source at the download mirror when `mirror` is set: only for an address of the
// code host's web origin with a valid published digest.
Status select_source(const Endpoints& endpoints, Asset& source, bool mirror);

// Marks a transfer cancelled: status, message and no saved bytes.
void mark_cancelled(Transfer& transfer);

}  // namespace download
