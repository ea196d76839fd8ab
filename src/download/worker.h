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
// by one event; an exception ends the task as `interrupted`. `serial` names the transfer's entry in
// the queue's map. Runs on the calling thread until the final event.
void run(std::shared_ptr<Context> context, Transfer transfer, Asset source,
         runtime::StopReceiver stop, std::uint64_t serial);

// After an unexpected failure of a transfer's task (or when none could start): leaves the
// transfer as the next start's recovery leaves an interrupted one, with the partial file's
// provable bytes, removes the worker's entry and announces it. Throws nothing.
void interrupted(Context& context, Transfer& transfer, std::uint64_t serial);

}  // namespace download
