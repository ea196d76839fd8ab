/*
 * Re-queues a stopped transfer in two phases. The record is read and its release confirmed before
 * this function takes the storage lock; then, under one lock, the file is compared with the
 * release, its source chosen and the record re-queued. The worker is scheduled only after that
 * lock is released.
 */
#include "download/resume.h"

#include <algorithm>

#include "download/lifecycle.h"
#include "store/lock.h"

namespace download {
namespace {

constexpr std::string_view cannot_resume = "此任务无法继续，请重新选择文件";

bool resumable_status(const std::string& status) {
  return status == transfer_status::paused || status == transfer_status::failed ||
         status == transfer_status::cancelled;
}

}  // namespace

Result<Transfer> resume_download(const std::shared_ptr<Context>& context, std::int64_t id,
                                 std::optional<Source> source) {
  Result<Transfer> read = read_transfer(*context, id);
  if (!read) return std::move(read).take_error();
  Transfer transfer = std::move(*read);
  // Refuses the update package, records with no attempt number and unsuitable states before any
  // network wait.
  if (transfer.repo == store::update_repository || transfer.attempt == 0 ||
      !resumable_status(transfer.status))
    return fail(std::string(cannot_resume));

  if (Status confirmed = context->confirm(transfer.repo); !confirmed)
    return std::move(confirmed).take_error();

  const bool mirror = source ? *source == Source::mirror : transfer.mirror;
  Asset asset;
  {
    auto storage = lock_storage(context->storage);
    if (!storage) return std::move(storage).take_error();
    // `confirm` answers only a status, so the release itself is fetched here.
    Result<Release> release = context->approved(transfer.repo);
    if (!release) return std::move(release).take_error();
    // Name and size alone are not enough: a file replaced under the same tag with equal length but
    // another digest no longer matches the record.
    const auto found =
        std::find_if(release->assets.begin(), release->assets.end(), [&](const Asset& candidate) {
          return release->tag == transfer.tag && candidate.name == transfer.name &&
                 candidate.size == transfer.size && candidate.digest == transfer.expected;
        });
    if (found == release->assets.end()) {
      return fail(transfer.status == transfer_status::paused
                      ? "版本、文件或校验值已变化，请取消暂停的任务后到详情页重新选择"
                      : "版本、文件或校验值已变化，请到详情页重新选择");
    }
    // A copy, because `release` ends with this block while the asset is still passed to
    // `schedule`.
    asset = *found;
    if (Status chosen = select_source(context->endpoints, asset, mirror); !chosen)
      return std::move(chosen).take_error();
    if (Status requeued = (*storage)->requeue(transfer, mirror); !requeued)
      return std::move(requeued).take_error();
  }
  return schedule(context, std::move(transfer), std::move(asset));
}

}  // namespace download
