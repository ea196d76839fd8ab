/*
 * Wraps one POSIX descriptor of a partial file, with -1 standing for none. The two factories open
 * it, the move constructor hands it on, and an explicit close or the destructor gives it up. Reads
 * and writes share the kernel's file position, so bytes just written are read back only after a
 * rewind.
 */
#include "download/partial_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace download {

std::optional<PartialFile> PartialFile::open_existing(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return PartialFile(fd);
}

std::optional<PartialFile> PartialFile::create_new(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return std::nullopt;
  return PartialFile(fd);
}

// Leaves -1 in the source, so its destructor closes nothing and the descriptor keeps a single
// owner.
PartialFile::PartialFile(PartialFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PartialFile::~PartialFile() {
  close();
}

void PartialFile::close() {
  if (fd_ >= 0) ::close(fd_);
  // Makes a second call, or the destructor after an explicit close, do nothing.
  fd_ = -1;
}

std::optional<PartialFile::Facts> PartialFile::facts() const {
  struct stat metadata;
  if (fd_ < 0 || ::fstat(fd_, &metadata) != 0) return std::nullopt;
  return Facts{S_ISREG(metadata.st_mode), static_cast<std::uint64_t>(metadata.st_size),
               static_cast<std::uint64_t>(metadata.st_nlink)};
}

bool PartialFile::rewind() {
  return fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) == 0;
}

bool PartialFile::truncate_to_zero() {
  return fd_ >= 0 && ::ftruncate(fd_, 0) == 0;
}

bool PartialFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    // A short write is no failure: after 3 of 10 bytes the loop goes on with the other 7.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool PartialFile::read_exact(char* buffer, std::size_t length) {
  while (length > 0) {
    const ssize_t got = ::read(fd_, buffer, length);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the file before `length` was reached; the buffer may then be partly
    // filled.
    if (got <= 0) return false;
    buffer += got;
    length -= static_cast<std::size_t>(got);
  }
  return true;
}

bool PartialFile::sync() {
  return fd_ >= 0 && ::fsync(fd_) == 0;
}

}  // namespace download
