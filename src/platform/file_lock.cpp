/*
 * Turns a held `flock` into a move-only value that owns the descriptor; closing it in the
 * destructor gives the lock up.
 */
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace platform {

Result<FileLock> FileLock::take(const std::filesystem::path& file) {
  // Close-on-exec matters: a copy inherited by a started program would keep the lock held after
  // this value is gone.
  const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) return fail(file.string() + ": " + std::strerror(errno));
  int taken = 0;
  do {
    taken = ::flock(descriptor, LOCK_EX | LOCK_NB);
  } while (taken != 0 && errno == EINTR);
  if (taken != 0) {
    // `close` may overwrite errno, so the cause is saved first.
    const int error = errno;
    ::close(descriptor);
    if (error == EWOULDBLOCK) return fail("the library is in use by another Tavelo process");
    return fail(file.string() + ": " + std::strerror(error));
  }
  return FileLock(descriptor);
}

FileLock::FileLock(FileLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileLock::~FileLock() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace platform
