#pragma once

#include <filesystem>
#include <string_view>

#include "runtime/result.h"

namespace platform {

inline constexpr std::string_view application_id = "app.tavelo.desktop";

// The per-user application-data folder: the XDG data folder joined with the identifier.
Result<std::filesystem::path> data_folder();

// The user's Downloads folder: XDG_DOWNLOAD_DIR from the user-dirs file, else "Downloads"
// in the home folder.
Result<std::filesystem::path> downloads_folder();

}  // namespace platform
