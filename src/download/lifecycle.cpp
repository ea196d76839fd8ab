/*
 * Creates transfers, hands them to workers and lets them be paused, cancelled or removed. `start`
 * and `enqueue` store the row under the storage lock, release it and pass the transfer to
 * `schedule`, which registers a stop channel with the queue before it spawns the worker. Pause and
 * cancel requests go through the queue; `cancel` also settles a paused transfer directly in
 * storage. `stopped` and `mark_cancelled` change only the record in memory, so saving it is left
 * to the caller.
 */
#include "download/lifecycle.h"

#include <algorithm>
#include <utility>

#include "download/partial.h"
#include "download/worker.h"
#include "runtime/tasks.h"
#include "store/db/connection.h"
#include "store/lock.h"

namespace download {

// Swaps only the download address; name, size and digest stay those of the release. Without a
// mirror address the request is refused and does not fall back to the original one.
Status select_source(const Endpoints& endpoints, Asset& source, bool mirror) {
  if (!mirror) return {};
  const auto address = source.mirror_url(endpoints);
  if (!address) return fail("缺少有效的校验值，无法使用镜像");
  source.browser_download_url = *address;
  return {};
}

Result<Transfer> start(const std::shared_ptr<Context>& context, std::string_view repo,
                       std::string_view name, bool mirror) {
  Transfer transfer;
  Asset source;
  {
    auto storage = lock_storage(context->storage);
    if (!storage) return std::move(storage).take_error();
    Result<Release> release = context->approved(repo);
    if (!release) return std::move(release).take_error();
    const auto found = std::find_if(release->assets.begin(), release->assets.end(),
                                    [&](const Asset& asset) { return asset.name == name; });
    if (found == release->assets.end()) return fail("此文件不在已确认的发布列表中");
    // A copy, because the release ends with this block and `select_source` may rewrite the
    // address. `found` keeps the published values that are stored below.
    source = *found;
    if (Status chosen = select_source(context->endpoints, source, mirror); !chosen)
      return std::move(chosen).take_error();
    // The new row and its pin are committed together, so a failure between them does not commit a
    // transfer that lacks its release tag and mirror choice.
    auto transaction = db::Transaction::begin((*storage)->connection);
    if (!transaction) return std::move(transaction).take_error();
    Result<Transfer> added =
        (*storage)->add_transfer(repo, found->name, found->size, found->digest);
    if (!added) return std::move(added).take_error();
    transfer = std::move(*added);
    if (Status pinned = (*storage)->pin(transfer, release->tag, found->digest, mirror); !pinned)
      return std::move(pinned).take_error();
    if (Status committed = transaction->commit(); !committed)
      return std::move(committed).take_error();
  }
  return schedule(context, std::move(transfer), std::move(source));
}

// For a source the caller has already settled: nothing is looked up in the approval window, no
// digest is stored with the row and no pin is written.
Result<Transfer> enqueue(const std::shared_ptr<Context>& context, std::string_view repo,
                         const Asset& source) {
  Transfer transfer;
  {
    auto storage = lock_storage(context->storage);
    if (!storage) return std::move(storage).take_error();
    Result<Transfer> added = (*storage)->add_transfer(repo, source.name, source.size, std::nullopt);
    if (!added) return std::move(added).take_error();
    transfer = std::move(*added);
  }
  return schedule(context, std::move(transfer), source);
}

Result<Transfer> schedule(const std::shared_ptr<Context>& context, Transfer transfer,
                          Asset source) {
  auto [sender, receiver] = runtime::stop_channel();
  // Registered before the worker exists, so a pause or cancel that arrives early already has a
  // channel to go to. The serial identifies this registration when it is ended.
  Result<std::uint64_t> serial = context->queue.listen(transfer.id, std::move(sender));
  if (!serial) return std::move(serial).take_error();
  // The task is a std::function, which must be copyable, so the receiver is shared by pointer and
  // moved out when the task runs.
  auto stop = std::make_shared<runtime::StopReceiver>(std::move(receiver));
  const bool spawned =
      context->spawn([context, transfer, source = std::move(source), stop, serial = *serial] {
        run(context, transfer, source, std::move(*stop), serial);
      });
  if (spawned) return transfer;
  // A failed spawn has two outcomes. With the queue closed, the registration is dropped and an
  // error answered; otherwise `interrupted` deals with the transfer and the caller still gets a
  // record, not an error.
  if (context->queue.closed()) {
    // The row stays queued, as at a process exit; the next start's recovery marks it.
    (void)context->queue.finish(transfer.id, *serial);
    return fail(std::string(runtime::shutting_down));
  }
  interrupted(*context, transfer, *serial);
  return transfer;
}

Status pause(Context& context, std::int64_t id) {
  Result<Transfer> transfer = read_transfer(context, id);
  if (!transfer) return std::move(transfer).take_error();
  if (transfer->attempt == 0 || transfer->repo == store::update_repository)
    return fail("此任务不支持暂停");
  return context.queue.pause(id);
}

void mark_cancelled(Transfer& transfer) {
  transfer.status = transfer_status::cancelled;
  transfer.message = "已取消";
  transfer.done = 0;
  transfer.digest.clear();
}

Status cancel(Context& context, std::int64_t id) {
  Result<bool> reached = context.queue.cancel(id);
  if (!reached) return std::move(reached).take_error();
  // The queue passed the request on, so the record is not touched here as well.
  if (*reached) return {};
  Transfer transfer;
  {
    auto storage = lock_storage(context.storage);
    if (!storage) return std::move(storage).take_error();
    Result<Transfer> read = (*storage)->transfer(id);
    if (!read) return std::move(read).take_error();
    transfer = std::move(*read);
    // Any other status is left alone and still counts as success, so cancelling a transfer that
    // has already ended does nothing.
    if (transfer.status != transfer_status::paused) return {};
    mark_cancelled(transfer);
    // The new status is saved before the partial file goes; if saving fails, the file is kept and
    // the paused transfer still has its data.
    if (Status updated = (*storage)->update(transfer, std::nullopt); !updated) return updated;
    discard_partial(context.queue, transfer);
  }
  // Sent from a local copy once the storage lock is released.
  context.notify(transfer);
  return {};
}

Status remove(Context& context, std::int64_t id) {
  auto storage = lock_storage(context.storage);
  if (!storage) return std::move(storage).take_error();
  // Read before the row is deleted, as its status and details are still needed to find out whether
  // a partial file must go.
  Result<Transfer> transfer = (*storage)->transfer(id);
  if (!transfer) return std::move(transfer).take_error();
  if (Status removed = (*storage)->remove_transfer(id); !removed) return removed;
  if (transfer->status == transfer_status::failed) discard_partial(context.queue, *transfer);
  return {};
}

// Turns a stop request into the matching status and returns the message it has set. A pause with
// an expected checksum gives an empty message; without one, the text says that resuming will
// download from the beginning.
std::string stopped(Transfer& transfer, runtime::Stop stop) {
  if (stop == runtime::Stop::Pause) {
    transfer.status = transfer_status::paused;
    transfer.message = transfer.expected ? "" : "无发布校验值，继续时将从头下载";
  } else {
    transfer.status = transfer_status::cancelled;
    transfer.message = "已取消";
  }
  return transfer.message;
}

}  // namespace download
