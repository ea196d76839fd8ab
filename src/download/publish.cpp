/*
 * Gives a finished partial file its visible name by trying hard links until one succeeds. The link
 * attempt itself is the test for a free name, so there is no separate check that another process
 * could overtake. The partial keeps its own name here.
 */
#include "download/publish.h"

#include <string>

namespace download {

Result<std::filesystem::path> publish(const Disk& disk, const std::filesystem::path& partial,
                                      const std::filesystem::path& folder,
                                      std::string_view file_name) {
  // Splits at the last dot, so "a.tar.gz" with n = 2 becomes "a.tar (2).gz".
  const auto dot = file_name.rfind('.');
  // A name from outside never leads out of the folder.
  const bool escapes =
      file_name.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos ||
      file_name == "." || file_name == "..";
  if (dot == std::string_view::npos || escapes) return fail("文件名无效");
  const std::string_view stem = file_name.substr(0, dot);
  const std::string_view extension = file_name.substr(dot + 1);
  for (int n = 0; n < 1000; ++n) {
    const std::string name =
        n == 0 ? std::string(file_name)
               : std::string(stem) + " (" + std::to_string(n) + ")." + std::string(extension);
    const std::filesystem::path target = folder / name;
    const std::error_code linked = disk.hard_link(partial, target);
    if (!linked) return target;
    // Only a taken name moves on to the next number; any other error ends the search at once.
    if (linked != std::errc::file_exists)
      return fail("无法保存，请确认下载文件夹支持硬链接并且有写入权限");
  }
  return fail("同名文件过多");
}

}  // namespace download
