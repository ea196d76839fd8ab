#pragma once

#include <cstdint>
#include <memory>

#include "download/context.h"
#include "project/asset.h"
#include "runtime/stop.h"
#include "store/transfer.h"

namespace download {

// The task of one transfer: waits for a permit (or a stop), prepares the folder and the partial
// file, marks the transfer "downloading", runs one attempt against the stop channel, publishes
// the verified file by a hard link and writes the final state; every stored change is followed
// by one event. `serial` names the transfer's entry in the queue's map. Runs on the calling
// thread until the final event.
void run(std::shared_ptr<Context> context, Transfer transfer, Asset source,
         runtime::StopReceiver stop, std::uint64_t serial);

}  // namespace download
