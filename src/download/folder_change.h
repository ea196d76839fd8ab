#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "download/context.h"
#include "runtime/result.h"

namespace download {

// The system's folder picker: shown with the title, starting in `start` when given (else where
// the system chooses), for one folder; nothing when the user cancelled.
using FolderPicker = std::function<std::optional<std::filesystem::path>(
    std::string_view title, const std::optional<std::filesystem::path>& start)>;

// Lets the user pick the download folder, or returns to the default folder for `reset`. The
// folder is proven first: a scratch folder ".tmp…" inside it receives a test partial file that
// is placed under a final name by hard link, as a finished download would be, and is removed
// again whatever the outcome. Only then is the choice stored (the default folder as no
// setting). Answers the folder's path text, or nothing when the picker was cancelled.
Result<std::optional<std::string>> change_download_directory(Context& context, bool reset,
                                                             const FolderPicker& picker);

}  // namespace download
