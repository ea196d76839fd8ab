/*
 * Names, measures, deletes and opens the hidden file that holds a transfer's bytes until it is
 * complete. The path is derived each time from the transfer's folder and token, and partial_path
 * refuses a malformed token, so saved_bytes and discard_partial then do nothing. open_partial
 * inspects the path first and the opened file again afterwards.
 */
#include "download/partial.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace download {
namespace {

// The token becomes part of a file name; 32 hex digits leave no room for a "/" that would lead out
// of the folder.
bool hex_token(const std::string& token) {
  return token.size() == 32 && std::all_of(token.begin(), token.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

}  // namespace

std::filesystem::path folder_of(const Queue& queue, const Transfer& transfer) {
  if (transfer.directory) return std::filesystem::path(*transfer.directory);
  return queue.default_directory();
}

Result<std::filesystem::path> partial_path(const Queue& queue, const Transfer& transfer) {
  if (!hex_token(transfer.token)) return fail("缺少续传记录，请重新选择文件");
  return folder_of(queue, transfer) / (".tavelo-" + transfer.token + ".part");
}

std::uint64_t saved_bytes(const Queue& queue, const Transfer& transfer) {
  if (!transfer.expected) return 0;
  const auto path = partial_path(queue, transfer);
  if (!path) return 0;
  struct stat metadata;
  if (::lstat(path->c_str(), &metadata) != 0 || !S_ISREG(metadata.st_mode)) return 0;
  const auto length = static_cast<std::uint64_t>(metadata.st_size);
  // With a size of 100, a file of 60 bytes counts as 60, but one of 100 or more counts as 0.
  return length < transfer.size ? length : 0;
}

void discard_partial(const Queue& queue, const Transfer& transfer) {
  if (const auto path = partial_path(queue, transfer)) ::unlink(path->c_str());
}

Result<PartialFile> open_partial(const std::filesystem::path& path, bool resuming) {
  bool exists = false;
  if (resuming) {
    struct stat metadata;
    // lstat does not follow a symbolic link, so a link is refused as not regular. A missing file
    // is no error: a new one is created.
    if (::lstat(path.c_str(), &metadata) == 0) {
      exists = true;
      if (!S_ISREG(metadata.st_mode)) return fail("临时文件类型异常");
    } else if (errno != ENOENT) {
      return fail("无法检查临时文件");
    }
  }
  std::optional<PartialFile> file =
      exists ? PartialFile::open_existing(path) : PartialFile::create_new(path);
  if (!file) {
    // A link put in place of the file between the test and the open.
    if (exists && errno == ELOOP) return fail("临时文件类型异常");
    return fail("无法打开临时文件，请检查下载目录");
  }
  // These facts come from the opened file, because the path may have changed since the lstat.
  const auto facts = file->facts();
  if (!facts) return fail("无法读取临时文件属性");
  if (!facts->regular) return fail("临时文件类型异常");
  // With a second hard link, the bytes written here would also change a file under another name.
  if (facts->links != 1) return fail("临时文件链接异常，请取消后重新下载");
  return std::move(*file);
}

}  // namespace download
