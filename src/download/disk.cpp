/*
 * Supplies the real system calls behind `Disk`, each reporting failure as an error code instead of
 * throwing.
 */
#include "download/disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace download {
namespace {

// Must be called straight after the failed call, before anything else changes errno. The generic
// category lets callers compare the result with std::errc values such as file_exists.
std::error_code last_error() {
  return {errno, std::generic_category()};
}

}  // namespace

Disk Disk::real() {
  Disk disk;
  disk.hard_link = [](const std::filesystem::path& target, const std::filesystem::path& link) {
    if (::link(target.c_str(), link.c_str()) != 0) return last_error();
    return std::error_code();
  };
  disk.make_folder = [](const std::filesystem::path& folder) {
    if (::mkdir(folder.c_str(), 0777) != 0) return last_error();
    return std::error_code();
  };
  disk.make_empty_file = [](const std::filesystem::path& file) {
    // O_EXCL makes an existing file an error, so its content is never touched.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return last_error();
    ::close(fd);
    return std::error_code();
  };
  return disk;
}

}  // namespace download
