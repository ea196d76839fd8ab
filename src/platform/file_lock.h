#pragma once

#include <filesystem>

#include "runtime/result.h"

namespace platform {

// An exclusive advisory lock (`flock`) on a file, held while the value lives. The kernel
// releases it when the process ends in any way, so a lock never outlives its holder.
class FileLock {
 public:
  // Opens or creates the file and takes the lock without waiting; an error when another open
  // file holds it (another process, or another holder in this one) or the file cannot be
  // opened.
  static Result<FileLock> take(const std::filesystem::path& file);

  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  ~FileLock();

 private:
  explicit FileLock(int descriptor) : descriptor_(descriptor) {}
  int descriptor_;
};

}  // namespace platform
