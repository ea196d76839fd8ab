/*
 * Turns a finished package download into a separate, verified copy and opens that copy. First
 * prepare finds the package through the database and sets the busy mark; install then works from
 * the returned path and manifest without using the storage. The file is hashed while it is being
 * copied, so what gets opened is the data that was checked, not the file in the download folder. A
 * successful launch leaves its copy in place, and clear_copies removes the leftovers.
 */
#include "download/update_installer.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "download/folder_compare.h"
#include "download/hasher.h"
#include "download/macos_open.h"
#include "text/unicode.h"

namespace update::installer {
namespace {

namespace fs = std::filesystem;

constexpr const char* missing_package = "找不到对应的 Tavelo 安装包，请重新下载";
constexpr const char* failed_check = "安装包校验失败，请重新下载";
constexpr const char* not_opened = "无法打开更新磁盘映像，请在访达中查看";
constexpr std::size_t block = 8192;

constexpr const char* busy_query =
    "SELECT EXISTS(SELECT 1 FROM transfers WHERE status IN ('queued','downloading'))";
// Size and digest come from the remembered release, so a finished transfer of a different package
// under the same id isn't accepted.
constexpr const char* package_query =
    "SELECT path FROM transfers WHERE id=?1 AND repo=?2 AND status='complete'\n"
    "         AND done=size AND size=?3 AND digest=?4 AND path IS NOT NULL";

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // The member is set to -1 before closing, so the destructor can't close the same number again
  // after it has been reused. The result matters because a write error may show up only at close.
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

bool write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    // Zero is treated as a failure, since retrying without progress could loop forever. A short
    // write is normal and continues from the first unwritten byte.
    if (written <= 0) return false;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

// A number from 1 to 999 written without leading zeros.
bool collision_number(std::string_view digits) {
  // For example 7 and 999 pass, while 0, 07 and 1000 don't.
  if (digits.empty() || digits.size() > 3 || digits[0] == '0') return false;
  for (const char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

// The folder removed with its content when dropped, unless kept.
class CopyFolder {
 public:
  explicit CopyFolder(fs::path path) : path_(std::move(path)) {}
  CopyFolder(const CopyFolder&) = delete;
  CopyFolder& operator=(const CopyFolder&) = delete;
  ~CopyFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  void keep() { path_.clear(); }

 private:
  fs::path path_;
};

}  // namespace

Result<Prepared> prepare(Storage& storage, const fs::path& default_folder, std::int64_t id) {
  if (Status idle = storage.installer.ensure_idle(); !idle) return std::move(idle).take_error();
  if (!storage.installer.release) return fail("请先检查 Tavelo 更新");
  // Copied, so the result doesn't change if another release is remembered later.
  const Manifest release = *storage.installer.release;
  {
    auto busy = storage.connection.prepare(busy_query);
    if (!busy) return std::move(busy).take_error();
    auto row = busy->step();
    if (!row) return std::move(row).take_error();
    auto running = busy->int64(0);
    if (!running) return std::move(running).take_error();
    if (*running != 0) return fail("请等待其他下载完成，或先在下载中心取消任务");
  }
  std::string stored;
  {
    auto lookup = storage.connection.prepare(package_query);
    if (!lookup) return fail(missing_package);
    lookup->bind(1, id).bind(2, std::string_view("@tavelo"));
    lookup->bind(3, static_cast<std::int64_t>(release.size))
        .bind(4, std::string_view(release.sha256));
    auto row = lookup->step();
    if (!row || !*row) return fail(missing_package);
    auto path = lookup->text(0);
    if (!path) return fail(missing_package);
    stored = std::move(*path);
  }
  const fs::path path(stored);
  // The parent of the root folder is the root itself, so the last test refuses a path that names
  // no file inside a folder.
  if (!path.is_absolute() || !path.has_parent_path() || path.parent_path() == path)
    return fail(missing_package);
  auto transfer = storage.transfer(id);
  if (!transfer) return std::move(transfer).take_error();
  const fs::path folder = transfer->directory ? fs::path(*transfer->directory) : default_folder;
  if (!download::same_folder(path.parent_path(), folder) || !package_name(path, release.file))
    return fail(missing_package);
  // Set as the last step, so none of the refusals above leaves the installer marked busy.
  storage.installer.busy = true;
  return Prepared{path, release};
}

bool package_name(const fs::path& path, std::string_view file) {
  const std::string name = path.filename().native();
  if (!text::valid_utf8(name)) return false;
  if (name == file) return true;
  const std::size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view extension = file.substr(dot + 1);
  if (extension != "dmg" && extension != "exe") return false;
  // For App-1.2.dmg the prefix is "App-1.2 (" and the suffix is ").dmg", so App-1.2 (2).dmg is
  // accepted as a renamed download of the same package.
  const std::string prefix = std::string(file.substr(0, dot)) + " (";
  const std::string suffix = ")." + std::string(extension);
  // The length test keeps the subtraction below from wrapping around. A name with nothing between
  // the brackets gets through here and fails as an empty number.
  if (name.size() < prefix.size() + suffix.size() || !name.starts_with(prefix) ||
      !name.ends_with(suffix))
    return false;
  return collision_number(
      std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
}

Result<fs::path> verified_copy(const fs::path& path, const Manifest& release,
                               const fs::path& copies) {
  struct stat entry;
  if (::lstat(path.c_str(), &entry) != 0) return fail(missing_package);
  if (S_ISLNK(entry.st_mode)) return fail(failed_check);
  // The entry may change after lstat, so links are refused again at open and the remaining checks
  // use the opened descriptor. The non-blocking flag keeps the open from hanging if the path is a
  // pipe, which the regular-file test then refuses.
  Descriptor package(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat facts;
  if (package.get() < 0 || ::fstat(package.get(), &facts) != 0) return fail(missing_package);
  if (!S_ISREG(facts.st_mode) || static_cast<std::uint64_t>(facts.st_size) != release.size)
    return fail(failed_check);

  // mkdtemp replaces the six X characters in place, so the pattern must be writable. It doesn't
  // create parents: the copies folder has to exist already.
  std::string pattern = (copies / "update-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return fail(not_opened);
  // From here on, every early return deletes the folder and any partial copy. The target
  // descriptor is declared later, so it is closed before the folder is removed.
  CopyFolder folder{fs::path(pattern)};
  // The copy gets the manifest's file name, without any number the download's name carries.
  const fs::path copy = folder.path() / release.file;
  Descriptor target(
      ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (target.get() < 0) return fail(not_opened);

  download::Hasher hasher = download::Hasher::sha256();
  std::uint64_t total = 0;
  char buffer[block];
  for (;;) {
    const ssize_t got = ::read(package.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return fail(failed_check);
    if (got == 0) break;
    total += static_cast<std::uint64_t>(got);
    // A file that grows while being read is stopped here, before the excess block is written.
    if (total > release.size) return fail(failed_check);
    // The same buffer is hashed and written, so the digest describes the copy even if the source
    // changes during the loop.
    hasher.update(std::string_view(buffer, static_cast<std::size_t>(got)));
    if (!write_all(target.get(), buffer, static_cast<std::size_t>(got))) return fail(not_opened);
  }
  if (total != release.size || hasher.hex() != release.sha256) return fail(failed_check);
  // Flushing and closing come before keep, so a late write error still discards the folder.
  if (::fsync(target.get()) != 0 || !target.close()) return fail(not_opened);
  folder.keep();
  return copy;
}

Status install(const macos::Mac& mac, const fs::path& path, const Manifest& release,
               const fs::path& copies) {
  auto copy = verified_copy(path, release, copies);
  if (!copy) return std::move(copy).take_error();
  Status opened = macos::launch_update(mac, *copy);
  // After a failed launch nothing needs the copy, so its whole temporary folder goes. After a
  // successful one it must stay, because the opened image is read from it.
  if (!opened) {
    std::error_code ignored;
    fs::remove_all(copy->parent_path(), ignored);
  }
  return opened;
}

void clear_copies(const fs::path& copies) {
  std::error_code ignored;
  fs::remove_all(copies, ignored);
  // create_directories returns true only when it made the folder, so the mode is set on a new
  // folder and not on one that couldn't be removed. This deletes every copy, including one still
  // in use, so it must not run during an install.
  if (fs::create_directories(copies, ignored)) ::chmod(copies.c_str(), 0700);
}

}  // namespace update::installer
