#pragma once

#include <cstdint>
#include <filesystem>

#include "download/partial_file.h"
#include "download/queue.h"
#include "runtime/result.h"
#include "store/transfer.h"

// The partial files of the download folder: their names, how many of their bytes can be
// reused, and their deletion.
namespace download {

// The transfer's folder: the one stored with it, else the queue's default folder.
std::filesystem::path folder_of(const Queue& queue, const Transfer& transfer);

// ".tavelo-" + token + ".part" in the transfer's folder; "缺少续传记录，请重新选择文件" unless
// the token is 32 hexadecimal digits.
Result<std::filesystem::path> partial_path(const Queue& queue, const Transfer& transfer);

// The partial file's bytes that a published digest can prove: its length when it is a regular
// file (not followed through a link) shorter than the size, else 0; always 0 without an
// expected digest or a valid partial path.
std::uint64_t saved_bytes(const Queue& queue, const Transfer& transfer);

// Deletes a pinned transfer's partial file; every error is ignored.
void discard_partial(const Queue& queue, const Transfer& transfer);

// Opens the partial file for an attempt: the existing file when resuming, else a new one
// created exclusively; refuses anything but a regular file with exactly one link.
Result<PartialFile> open_partial(const std::filesystem::path& path, bool resuming);

}  // namespace download
