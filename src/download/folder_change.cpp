/*
 * Changes the download folder after trying it out. The candidate comes from the default or from
 * the picker, is checked as a path, is probed with a small imitation of a finished download and is
 * stored last. A refusal at any earlier step therefore leaves the stored setting as it was. The
 * storage lock is held for the read and for the write, but not while the user chooses or the disk
 * is probed.
 */
#include "download/folder_change.h"

#include <random>
#include <system_error>

#include "download/folder_compare.h"
#include "download/publish.h"
#include "store/lock.h"
#include "text/unicode.h"

namespace download {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view cannot_write = "无法写入该文件夹，请选择其他位置";

std::string probe_name() {
  static constexpr char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  // The bounds are inclusive: 62 characters plus the terminating zero make a size of 63, so the
  // last valid index is 61.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof(letters) - 2);
  std::string name = ".tmp";
  for (int i = 0; i < 6; ++i) name += letters[pick(generator)];
  return name;
}

// The scratch folder, removed with its content when the probe ends.
class ProbeFolder {
 public:
  explicit ProbeFolder(fs::path path) : path_(std::move(path)) {}
  ~ProbeFolder() {
    // The error-code overload keeps a failed clean-up from changing the probe's result.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ProbeFolder(const ProbeFolder&) = delete;
  ProbeFolder& operator=(const ProbeFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Proves that a download can be finished in the folder.
Status probe(const Disk& disk, const fs::path& folder) {
  std::optional<fs::path> made;
  // Only a name collision is worth another try, up to eight in all; any other error, such as
  // missing write access, ends the loop at once.
  for (int tries = 0; tries < 8 && !made; ++tries) {
    const fs::path candidate = folder / probe_name();
    const std::error_code error = disk.make_folder(candidate);
    if (!error)
      made = candidate;
    else if (error != std::errc::file_exists)
      break;
  }
  if (!made) return fail(std::string(cannot_write));
  // Declared right after the folder is made, so every return below removes it.
  const ProbeFolder scratch(std::move(*made));
  const fs::path part = scratch.path() / "test.part";
  if (disk.make_empty_file(part)) return fail(std::string(cannot_write));
  Result<fs::path> placed = publish(disk, part, scratch.path(), "test.zip");
  if (!placed) return std::move(placed).take_error();
  return {};
}

}  // namespace

Result<std::optional<std::string>> change_download_directory(Context& context, bool reset,
                                                             const platform::FolderPicker& picker) {
  const fs::path& default_folder = context.queue.default_directory();
  fs::path folder;
  if (reset) {
    folder = default_folder;
  } else {
    fs::path current;
    {
      auto storage = lock_storage(context.storage);
      if (!storage) return std::move(storage).take_error();
      Result<fs::path> read = (*storage)->download_directory(default_folder);
      if (!read) return std::move(read).take_error();
      current = std::move(*read);
    }
    std::error_code error;
    std::optional<fs::path> start;
    // A stored folder that no longer exists is not offered, and the picker opens without a
    // starting place.
    if (fs::is_directory(current, error)) start = current;
    std::optional<fs::path> picked = picker("选择下载文件夹", start);
    if (!picked) return std::optional<std::string>();
    folder = std::move(*picked);
  }

  // The path is stored and answered as text, so bytes that are not valid UTF-8 are refused before
  // the disk is touched.
  if (!text::valid_utf8(folder.native())) return fail("下载路径包含无法识别的字符");
  if (!folder.is_absolute()) return fail("请选择有效的文件夹");
  // Picking the default folder by hand counts as a reset: "/a/b/" and "/a/b" compare equal. Only
  // the default folder is created when missing; any other must exist, or the probe fails.
  const bool is_default = same_folder(folder, default_folder);
  if (is_default) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return fail("无法创建默认下载目录");
  }
  if (Status proven = probe(context.disk, folder); !proven) return std::move(proven).take_error();

  {
    auto storage = lock_storage(context.storage);
    if (!storage) return std::move(storage).take_error();
    const std::optional<std::string> setting =
        is_default ? std::nullopt : std::optional<std::string>(folder.native());
    if (Status stored = (*storage)->set_download_directory(setting); !stored)
      return std::move(stored).take_error();
  }
  return std::optional<std::string>(folder.native());
}

}  // namespace download
