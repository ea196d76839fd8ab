/*
 * Carries out an install, upgrade or uninstall only if a new scan of the Mac agrees with the
 * version the caller was shown. An uninstall branches off before the release is looked up, as it
 * needs none; the other two pass that gate and share one call.
 */
#include "download/software_apply.h"

#include "download/macos_bundles.h"
#include "download/macos_homebrew.h"

namespace software {
namespace {

// True when the Mac is no longer as the interface showed it, or the action does not fit what
// it showed.
bool state_changed(const std::optional<std::string>& shown,
                   const std::optional<std::string>& installed, Operation operation) {
  if (shown.has_value() != installed.has_value()) return true;
  if (shown && *shown != *installed) return true;
  // With 1.2 both shown and installed, an upgrade or uninstall may go on, while an install counts
  // as changed.
  if (operation == Operation::Install) return shown.has_value();
  return !shown.has_value();
}

}  // namespace

Status apply(const Actions& actions, std::string_view repo,
             const std::optional<std::string>& version, Operation operation) {
  const std::string name(repo);
  const macos::Versions found = macos::inventory(actions.mac, {name});
  std::optional<std::string> installed;
  // The scan covers just this name; no entry means not installed.
  if (const auto entry = found.find(name); entry != found.end()) installed = entry->second;
  if (state_changed(version, installed, operation)) return fail("安装状态已变化，请重新检查");

  if (operation == Operation::Uninstall) return macos::uninstall_entry(actions.mac, repo);

  auto release = actions.approved(repo);
  if (!release) return std::move(release).take_error();
  if (actions.is_project(repo) && release->assets.empty())
    return fail("未找到适合这台电脑的安装包");
  return macos::install(actions.mac, actions.architecture, repo, operation == Operation::Upgrade);
}

}  // namespace software
