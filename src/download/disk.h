#pragma once

#include <filesystem>
#include <functional>
#include <system_error>

namespace download {

// The file-system steps whose failures a volume can cause on its own (no hard links, no room,
// no write access). The defaults are the real calls; tests substitute failing ones.
struct Disk {
  // A hard link named `link` to `target`; an existing `link` is std::errc::file_exists.
  std::function<std::error_code(const std::filesystem::path& target,
                                const std::filesystem::path& link)>
      hard_link;
  // One new folder; its parent must exist.
  std::function<std::error_code(const std::filesystem::path& folder)> make_folder;
  // A new empty file, created exclusively.
  std::function<std::error_code(const std::filesystem::path& file)> make_empty_file;

  static Disk real();
};

}  // namespace download
