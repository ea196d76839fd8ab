#include "download/recover.h"

#include "download/partial.h"

namespace download {

Status recover(Storage& storage, const Queue& queue) {
  Result<std::vector<Transfer>> transfers = storage.history();
  if (!transfers) return std::move(transfers).take_error();
  for (Transfer& transfer : *transfers) {
    if (transfer.attempt == 0) continue;
    if (transfer.status != transfer_status::paused && transfer.status != transfer_status::failed)
      continue;
    const std::uint64_t saved = saved_bytes(queue, transfer);
    if (saved == transfer.done) continue;
    transfer.done = saved;
    if (Status updated = storage.update(transfer, std::nullopt); !updated) return updated;
  }
  return {};
}

}  // namespace download
