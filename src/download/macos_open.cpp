/*
 * Checks an item and passes it to an outside opener, turning a failed start or exit status into
 * one message. open_github, launch_update and reveal each refuse unsuitable input before hand_over
 * runs anything. reveal alone has a choice of ways, since selecting an item works differently with
 * and without a file-manager call.
 */
#include "download/macos_open.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/process.h"

namespace macos {
namespace {

bool hand_over(const Command& command, std::vector<std::string> items) {
  std::vector<std::string> arguments = command.arguments;
  arguments.insert(arguments.end(), items.begin(), items.end());
  return platform::run_and_wait(command.program, arguments).succeeded();
}

// The item's metadata can be read, symbolic links followed.
bool readable(const std::filesystem::path& path) {
  struct stat metadata;
  return ::stat(path.c_str(), &metadata) == 0;
}

// Selects the item in its folder; where only a file-manager call is available and it fails, the
// containing folder opens instead, never the item itself.
bool show_selected(const Mac& mac, const std::filesystem::path& path) {
  if (!mac.show_items) return hand_over(mac.open, {"-R", path.string()});
  // The call takes a list holding one quoted address, then an empty text. file_address writes an
  // apostrophe as "%27", so a path cannot end the quotes early.
  if (hand_over(*mac.show_items, {"['" + file_address(path) + "']", ""})) return true;
  return hand_over(mac.open, {path.parent_path().string()});
}

}  // namespace

std::string file_address(const std::filesystem::path& path) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string address = "file://";
  // The bytes must be unsigned: a negative char would give a negative index into digits below. A
  // space, 0x20, becomes "%20", and "思" becomes "%E6%80%9D".
  for (const unsigned char byte : path.string()) {
    const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                      (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                      byte == '~' || byte == '/';
    if (kept) {
      address += static_cast<char>(byte);
    } else {
      address += '%';
      address += digits[byte >> 4];
      address += digits[byte & 0x0F];
    }
  }
  return address;
}

Status open_github(const Mac& mac, const Endpoints& endpoints, std::string_view address) {
  // The added "/" closes the host name, so a longer host that merely begins with the same text
  // does not match.
  const std::string prefix = endpoints.github_web + "/";
  // Program arguments are C strings, so an address holding a NUL would reach the opener cut short.
  if (!address.starts_with(prefix) || address.find('\0') != std::string_view::npos) {
    return fail("无效的 GitHub 地址");
  }
  if (!hand_over(mac.open, {std::string(address)})) {
    return fail("无法打开 GitHub，请检查系统默认浏览器");
  }
  return {};
}

Status launch_update(const Mac& mac, const std::filesystem::path& image) {
  if (image.extension() != ".dmg" || !hand_over(mac.open, {image.string()})) {
    return fail("无法打开更新磁盘映像，请在访达中查看");
  }
  return {};
}

Status reveal(const Mac& mac, const std::filesystem::path& path, bool select) {
  if (!path.is_absolute() || !readable(path)) return fail("未找到文件，可能已被移动");
  const bool shown = select ? show_selected(mac, path) : hand_over(mac.open, {path.string()});
  if (!shown) return fail("无法在访达中显示文件");
  return {};
}

}  // namespace macos
