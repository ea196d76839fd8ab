/*
 * Turns a setup list into JSON text and publishes it in a folder. The text goes in full to a
 * temporary file there, which is then hard-linked to the first free name, so no half-written file
 * shows under the final name. `PendingFile` removes the temporary name on success and failure
 * alike.
 */
#include "store/setup_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "json/strict.h"
#include "text/lossy.h"
#include "text/unicode.h"

namespace setup_lists {
namespace {

constexpr int max_suffix = 999;

// Letters and digits of any script, "-", "_" and the space stay; every other character
// becomes one "_".
std::string file_stem(std::string_view name) {
  std::string stem;
  // Works on decoded characters, not bytes. Dots and slashes are replaced too, so "../a" gives
  // "___a" and the stem adds no path component.
  for (const char32_t c : text::decode(name)) {
    const bool kept =
        text::is_alphabetic(c) || text::is_numeric(c) || c == U'-' || c == U'_' || c == U' ';
    text::append_utf8(stem, kept ? c : U'_');
  }
  return stem;
}

// A temporary file in the target folder; closed and removed when dropped, so that no
// temporary name is ever left behind.
class PendingFile {
 public:
  static std::optional<PendingFile> create(const std::filesystem::path& folder) {
    // The file must be in the target folder because a hard link cannot cross file systems.
    // `mkostemp` fills in the X's in place, so `pattern` then holds the real path.
    std::string pattern = (folder / ".tmpXXXXXX").string();
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return PendingFile(std::move(pattern), fd);
  }

  PendingFile(PendingFile&& other) noexcept
      : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {
    // A moved-from string need not be empty; without this the source's destructor could unlink the
    // file now owned here.
    other.path_.clear();
  }
  PendingFile& operator=(PendingFile&&) = delete;
  ~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  // Writes all of `bytes` and closes the file.
  bool write_all(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // `fd_` becomes -1 before the close, so the destructor does not close the descriptor again.
    const int closed = ::close(std::exchange(fd_, -1));
    return closed == 0;
  }

  const std::string& path() const { return path_; }

 private:
  PendingFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::string path_;
  int fd_;
};

}  // namespace

std::string export_document(const SetupList& list) {
  json::Value document = json::Value::object();
  document["format"] = "tavelo-setup";
  document["name"] = list.name;
  document["repos"] = json::Value::array();
  for (const auto& repo : list.repos) document["repos"].push_back(repo);
  document["version"] = 1;
  return json::write_indented(document);
}

Result<std::string> export_file(const SetupList& list, const std::filesystem::path& folder) {
  const std::string stem = file_stem(list.name);
  const std::string document = export_document(list);

  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return fail("无法创建下载目录");

  auto pending = PendingFile::create(folder);
  if (!pending) return fail("无法写入下载目录");
  if (!pending->write_all(document)) return fail("无法写入清单文件");

  for (int n = 0; n <= max_suffix; ++n) {
    const std::string suffix = n == 0 ? "" : " (" + std::to_string(n) + ")";
    const std::filesystem::path target = folder / ("Tavelo-" + stem + suffix + ".json");
    // `link` fails with EEXIST on a taken name, so testing and claiming are one step: after
    // "Tavelo-a.json" comes "Tavelo-a (1).json".
    if (::link(pending->path().c_str(), target.c_str()) == 0) return text::path_text(target);
    if (errno != EEXIST) return fail("无法保存清单，请检查下载目录");
  }
  return fail("下载目录中的同名文件过多");
}

}  // namespace setup_lists
