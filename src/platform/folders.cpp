/*
 * Works out per-user folders from environment variables and the user-dirs file, without creating
 * them or checking that they exist. The data folder needs HOME only when XDG_DATA_HOME is
 * unusable. The downloads folder asks for HOME first and fails without it, even when the
 * configured path is absolute.
 */
#include "platform/folders.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace platform {
namespace {

std::optional<std::filesystem::path> absolute_env(const char* name) {
  const char* value = std::getenv(name);
  // Unset, empty and relative values all count as absent, so callers fall back instead of building
  // on the working folder.
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

Result<std::filesystem::path> home() {
  if (auto path = absolute_env("HOME")) return *path;
  return fail("No home folder is set (HOME is missing)");
}

// Reads `XDG_DOWNLOAD_DIR="$HOME/..."` from user-dirs.dirs, the form xdg-user-dirs writes.
std::optional<std::filesystem::path> user_dirs_download(const std::filesystem::path& home_dir) {
  const std::filesystem::path config =
      absolute_env("XDG_CONFIG_HOME").value_or(home_dir / ".config");
  std::ifstream file(config / "user-dirs.dirs");
  std::string line;
  while (std::getline(file, line)) {
    static constexpr std::string_view key = "XDG_DOWNLOAD_DIR=\"";
    // The key is 18 bytes, so a usable line has at least 19; otherwise the opening quote would
    // also pass as the closing one.
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // `$HOME/Files` leaves `/Files`; `relative_path` drops the root, because joining an absolute
    // path would discard home_dir.
    if (value.rfind("$HOME", 0) == 0)
      return home_dir / std::filesystem::path(value.substr(5)).relative_path();
    std::filesystem::path path(value);
    if (path.is_absolute()) return path;
  }
  return std::nullopt;
}

}  // namespace

Result<std::filesystem::path> data_folder() {
  std::filesystem::path base;
  if (auto xdg = absolute_env("XDG_DATA_HOME")) {
    base = *xdg;
  } else {
    auto home_dir = home();
    if (!home_dir) return std::move(home_dir).take_error();
    base = *home_dir / ".local" / "share";
  }
  return base / application_id;
}

Result<std::filesystem::path> downloads_folder() {
  auto home_dir = home();
  if (!home_dir) return std::move(home_dir).take_error();
  if (auto configured = user_dirs_download(*home_dir)) return *configured;
  return *home_dir / "Downloads";
}

}  // namespace platform
