#include "download/macos_plist.h"

#include <fcntl.h>
#include <plist/plist.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <memory>

#include "text/unicode.h"

namespace macos {
namespace {

struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};
using Plist = std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree>;

// The whole content of a regular file, read through the one descriptor that was checked.
std::optional<std::string> read_regular(const std::filesystem::path& path) {
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) return std::nullopt;
  struct stat facts;
  if (::fstat(file.fd, &facts) != 0 || !S_ISREG(facts.st_mode)) return std::nullopt;
  // The property-list reader takes a 32-bit length.
  if (static_cast<std::uint64_t>(facts.st_size) > std::numeric_limits<std::uint32_t>::max())
    return std::nullopt;
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    content.append(buffer, static_cast<std::size_t>(got));
    if (content.size() > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return content;
}

// The trimmed string value of a key, when it is a string with something left after trimming.
std::optional<std::string> stated(plist_t dictionary, const char* key) {
  plist_t node = plist_dict_get_item(dictionary, key);
  if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
  uint64_t length = 0;
  const char* value = plist_get_string_ptr(node, &length);
  // Text that is not UTF-8 is not a version this program can show.
  if (value == nullptr || !text::valid_utf8(std::string_view(value, length))) return std::nullopt;
  const std::string_view trimmed = text::trim(std::string_view(value, length));
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

}  // namespace

std::optional<std::string> bundle_version(const std::filesystem::path& bundle) {
  const std::optional<std::string> content = read_regular(bundle / "Contents" / "Info.plist");
  if (!content || content->empty()) return std::nullopt;
  plist_t parsed = nullptr;
  plist_from_memory(content->data(), static_cast<std::uint32_t>(content->size()), &parsed);
  const Plist root(parsed);
  if (!root || plist_get_node_type(root.get()) != PLIST_DICT) return std::nullopt;
  if (auto version = stated(root.get(), "CFBundleShortVersionString")) return version;
  if (auto version = stated(root.get(), "CFBundleVersion")) return version;
  return std::string();
}

}  // namespace macos
