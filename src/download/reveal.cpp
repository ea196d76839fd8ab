/*
 * Turns a transfer id, or its absence, into a path for `macos::reveal`. Both ways hold the storage
 * lock just long enough to read a path or folder, then do their file work after the block has
 * released it. A stored path is not used as it stands: its folder must match the transfer's, and
 * only its file name is carried over.
 */
#include "download/reveal.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "download/folder_compare.h"
#include "download/macos_open.h"
#include "download/partial.h"
#include "store/lock.h"
#include "text/lossy.h"

namespace download {
namespace {

namespace fs = std::filesystem;

Status reveal_file(Context& context, std::int64_t id) {
  Result<Transfer> transfer = read_transfer(context, id);
  if (!transfer) return std::move(transfer).take_error();
  fs::path path;
  {
    auto storage = lock_storage(context.storage);
    if (!storage) return std::move(storage).take_error();
    // The query tests the status itself, so a transfer in any other state yields no row and is
    // refused as not found.
    auto statement = (*storage)->connection.prepare(
        "SELECT path FROM transfers WHERE id=?1 AND status='complete'");
    if (!statement) return std::move(statement).take_error();
    statement->bind(1, id);
    auto row = statement->step();
    if (!row) return std::move(row).take_error();
    if (!*row) return fail("未找到下载记录");
    // Both the column read and the presence of a text are checked, since a row may lack a path.
    auto stored = statement->optional_text(0);
    if (!stored || !*stored) return fail("未找到下载记录");
    path = fs::path(**stored);
  }
  // The record holds the path as text; the transfer's folder is compared in that spelling and
  // the file is revealed in the folder itself.
  const fs::path folder = folder_of(context.queue, *transfer);
  if (!path.is_absolute() ||
      !same_folder(text::path_text(path.parent_path()), text::path_text(folder)))
    return fail("下载目录已变更");
  return macos::reveal(context.mac, folder / path.filename(), true);
}

Status reveal_folder(Context& context) {
  fs::path folder;
  {
    auto storage = lock_storage(context.storage);
    if (!storage) return std::move(storage).take_error();
    Result<fs::path> current = (*storage)->download_directory(context.queue.default_directory());
    if (!current) return std::move(current).take_error();
    folder = std::move(*current);
  }
  std::error_code error;
  fs::create_directories(folder, error);
  // The error code decides, not the return value, which is also false when the folder already
  // exists.
  if (error) return fail("无法创建下载目录");
  return macos::reveal(context.mac, folder, false);
}

}  // namespace

Status reveal(Context& context, std::optional<std::int64_t> id) {
  return id ? reveal_file(context, *id) : reveal_folder(context);
}

}  // namespace download
