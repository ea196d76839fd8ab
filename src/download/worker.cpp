#include "download/worker.h"

#include <unistd.h>

#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "download/lifecycle.h"
#include "download/partial.h"
#include "download/publish.h"
#include "download/sources.h"
#include "store/lock.h"
#include "text/lossy.h"

namespace download {
namespace {

namespace fs = std::filesystem;

// How the task's work ended, before the final row is written.
struct Ending {
  bool complete = false;
  std::optional<fs::path> published;
  // Stopped because the queue closed: nothing more is written, as at a process exit.
  bool abandoned = false;
};

// The name of an unpinned transfer's partial file, which belongs to this run only.
fs::path own_partial_path(const Queue& queue, const Transfer& transfer) {
  return folder_of(queue, transfer) /
         (".tavelo-" + std::to_string(::getpid()) + "-" + std::to_string(transfer.id) + "-" +
          std::to_string(transfer.created) + ".part");
}

std::string verified_message(const Asset& source) {
  if (!source.digest) return "GitHub 未提供校验值";
  if (source.digest->starts_with("sha512:")) return "SHA-512 校验通过";
  return "SHA-256 校验通过";
}

Status store(Context& context, const Transfer& transfer, const std::optional<std::string>& path) {
  auto storage = lock_storage(context.storage);
  if (!storage) return std::move(storage).take_error();
  return (*storage)->update(transfer, path);
}

// Folder, partial file, length and the "downloading" mark, then the attempt and the
// publication. The transfer's status and message say how it went; `file` is closed on return.
Ending transfer_once(Context& context, Transfer& transfer, const Asset& source,
                     const runtime::StopReceiver& stop) {
  Queue& queue = context.queue;
  const fs::path folder = folder_of(queue, transfer);
  const auto failed = [&](std::string message) {
    transfer.status = transfer_status::failed;
    transfer.message = std::move(message);
    return Ending{};
  };

  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return failed("无法创建下载目录");

  const bool pinned = transfer.attempt != 0;
  fs::path partial;
  if (pinned) {
    Result<fs::path> path = partial_path(queue, transfer);
    if (!path) return failed(path.error());
    partial = std::move(*path);
  } else {
    partial = own_partial_path(queue, transfer);
  }

  Result<PartialFile> opened = open_partial(partial, transfer.attempt >= 2);
  if (!opened) return failed(opened.error());
  PartialFile& file = *opened;
  const auto facts = file.facts();
  if (!facts) return failed("无法读取临时文件属性");
  std::uint64_t offset = facts->length;
  if (offset != 0 && (offset >= source.size || !source.digest)) {
    if (!file.truncate_to_zero()) return failed("无法重置下载文件");
    offset = 0;
  }

  transfer.status = transfer_status::downloading;
  transfer.done = offset;
  if (Status marked = store(context, transfer, std::nullopt); !marked)
    return failed(marked.error());
  context.notify(transfer);

  const Attempt attempt = open_source(stop, source, transfer, file, context);
  file.close();

  Ending ending;
  if (attempt.end == Attempt::End::done) {
    Result<fs::path> published = publish(context.disk, partial, folder, source.name);
    if (published) {
      ::unlink(partial.c_str());
      transfer.message = verified_message(source);
      ending = Ending{true, std::move(*published)};
      return ending;
    }
    failed(published.error());
  } else if (attempt.end == Attempt::End::stopped) {
    if (queue.closed()) return Ending{.complete = false, .published = {}, .abandoned = true};
    stopped(transfer, attempt.stop);
  } else {
    failed(attempt.message);
  }
  if (!pinned || saved_bytes(queue, transfer) == 0) ::unlink(partial.c_str());
  return ending;
}

// A poisoned map has no cancel to give.
bool noted(const Result<bool>& answer) {
  return answer && *answer;
}

// Ends a paused transfer as cancelled after its cancel arrived while it was stopping.
void cancel_after_pause(Context& context, Transfer& transfer) {
  auto storage = lock_storage(context.storage);
  if (!storage) return;
  Result<Transfer> row = (*storage)->transfer(transfer.id);
  if (!row) return;
  // The row may have been resumed meanwhile; then it is no longer this task's.
  if (row->status != transfer_status::paused || row->attempt != transfer.attempt) {
    transfer = std::move(*row);
    return;
  }
  mark_cancelled(*row);
  if (!(*storage)->update(*row, std::nullopt)) return;
  discard_partial(context.queue, *row);
  transfer = std::move(*row);
}

// The work of `run`; `written` is set once the final row is stored.
void run_once(Context& context, Transfer& transfer, const Asset& source,
              runtime::StopReceiver& stop, std::uint64_t serial, bool& written) {
  Queue& queue = context.queue;
  Ending ending;
  {
    std::optional<runtime::Semaphore::Permit> permit = queue.permits().acquire(stop.token());
    if (permit) {
      ending = transfer_once(context, transfer, source, stop);
    } else if (queue.closed()) {
      ending.abandoned = true;
    } else {
      stopped(transfer, stop.received().value_or(runtime::Stop::Cancel));
    }
    stop.close();
  }
  if (ending.abandoned) {
    (void)queue.finish(transfer.id, serial);
    written = true;
    return;
  }

  std::optional<std::string> path;
  if (ending.complete) {
    transfer.status = transfer_status::complete;
    transfer.name = text::path_text(ending.published->filename());
    path = text::path_text(*ending.published);
  } else {
    if (transfer.status == transfer_status::paused &&
        noted(queue.cancel_noted(transfer.id, serial)))
      mark_cancelled(transfer);
    if (transfer.status == transfer_status::cancelled) discard_partial(queue, transfer);
    if (transfer.status != transfer_status::cancelled && transfer.status != transfer_status::paused)
      transfer.status = transfer_status::failed;
    transfer.done = saved_bytes(queue, transfer);
    transfer.digest.clear();
  }

  const Status stored = store(context, transfer, path);
  written = true;
  const bool cancel_noted = noted(queue.finish(transfer.id, serial));
  if (!stored) {
    transfer.message = "记录保存失败，" + stored.error();
  } else if (cancel_noted && transfer.status == transfer_status::paused) {
    cancel_after_pause(context, transfer);
  }
  context.notify(transfer);
}

}  // namespace

void interrupted(Context& context, Transfer& transfer, std::uint64_t serial) {
  try {
    if (transfer.attempt != 0) {
      transfer.status = transfer_status::paused;
      transfer.message = "上次下载已中断";
    } else {
      transfer.status = transfer_status::failed;
      transfer.message = "上次下载已中断，请重试";
    }
    transfer.done = saved_bytes(context.queue, transfer);
    transfer.digest.clear();
    (void)store(context, transfer, std::nullopt);
  } catch (...) {
    // The row stays as it was; the next start repairs it.
  }
  try {
    (void)context.queue.finish(transfer.id, serial);
    context.notify(transfer);
  } catch (...) {
    // Nothing is left to tell.
  }
}

void run(std::shared_ptr<Context> context, Transfer transfer, Asset source,
         runtime::StopReceiver stop, std::uint64_t serial) {
  bool written = false;
  try {
    run_once(*context, transfer, source, stop, serial, written);
  } catch (...) {
    if (!written) interrupted(*context, transfer, serial);
  }
}

}  // namespace download
