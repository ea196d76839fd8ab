#pragma once

#include <filesystem>
#include <string_view>

#include "download/disk.h"
#include "runtime/result.h"

namespace download {

// Places a finished file under a free name in `folder` by a hard link to `partial`: the name
// itself, then "stem (n).ext" for n from 1 to 999. An existing file is never replaced.
// Answers the published path, or "文件名无效" (no ".", or a "/" or NUL byte in it), "同名文件过多"
// (all names taken), or "无法保存，请确认下载文件夹支持硬链接并且有写入权限" (any other link
// error).
Result<std::filesystem::path> publish(const Disk& disk, const std::filesystem::path& partial,
                                      const std::filesystem::path& folder,
                                      std::string_view file_name);

}  // namespace download
