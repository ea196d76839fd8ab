/*
 * Decides from the file system whether Homebrew and a cask are there, and runs brew only to
 * install or upgrade. The architecture word picks the executable, the executable's path gives the
 * prefix, and the prefix leads to the Caskroom folder that managed tests. Cask names come from the
 * built-in table throughout.
 */
#include "download/macos_homebrew.h"

#include <system_error>
#include <vector>

#include "download/macos_architecture.h"
#include "download/macos_casks.h"
#include "platform/process.h"

namespace macos {
namespace {

// "/" has no relative part and so no parent here, whereas parent_path would answer "/" again.
std::optional<std::filesystem::path> parent(const std::filesystem::path& path) {
  if (!path.has_relative_path()) return std::nullopt;
  return path.parent_path();
}

}  // namespace

const std::filesystem::path& brew_path(const Mac& mac, std::string_view architecture) {
  return architecture == arm64 ? mac.brew_arm64 : mac.brew_x64;
}

bool homebrew_present(const Mac& mac, std::string_view architecture) {
  std::error_code error;
  return std::filesystem::is_regular_file(brew_path(mac, architecture), error);
}

// "/opt/homebrew/bin/brew" becomes "/opt/homebrew/bin" and then "/opt/homebrew".
std::optional<std::filesystem::path> homebrew_prefix(const std::filesystem::path& brew) {
  const std::optional<std::filesystem::path> bin = parent(brew);
  if (!bin) return std::nullopt;
  return parent(*bin);
}

PackageMap packages(const Mac& mac, std::string_view architecture) {
  PackageMap map;
  if (!homebrew_present(mac, architecture)) return map;
  for (const Cask& row : casks()) map.emplace(row.repo, row.cask);
  return map;
}

bool managed(const Mac& mac, std::string_view architecture, std::string_view repo) {
  if (!homebrew_present(mac, architecture)) return false;
  const std::optional<std::filesystem::path> prefix = homebrew_prefix(brew_path(mac, architecture));
  if (!prefix) return false;
  const std::optional<std::string_view> cask = cask_for(repo);
  if (!cask) return false;
  std::error_code error;
  return std::filesystem::is_directory(*prefix / "Caskroom" / *cask / ".metadata", error);
}

Status install(const Mac& mac, std::string_view architecture, std::string_view repo, bool upgrade) {
  const std::optional<std::string_view> cask = cask_for(repo);
  if (!cask) return fail("此应用暂不支持 Homebrew");
  // managed is also false when Homebrew itself is absent, so an upgrade then ends here with the
  // missing-record message, and the presence test below only decides for a plain install.
  if (upgrade && !managed(mac, architecture, repo)) {
    return fail("未找到 Homebrew Cask 安装记录，请手动下载新版");
  }
  if (!homebrew_present(mac, architecture)) return fail("未找到 Homebrew");
  const std::vector<std::string> arguments{upgrade ? "upgrade" : "install", "--cask",
                                           std::string(*cask)};
  const platform::Outcome outcome =
      platform::run_and_capture(brew_path(mac, architecture), arguments);
  // A brew that never ran is told apart from one that ran and failed, since the user has to act
  // differently on each.
  if (!outcome.started) return fail("无法启动 Homebrew");
  if (!outcome.exited_zero) {
    return fail("Homebrew 未完成操作，请检查网络及安装权限。手动安装的应用请下载新版更新。");
  }
  return {};
}

}  // namespace macos
