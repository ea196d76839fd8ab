#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "download/context.h"
#include "platform/folder_picker.h"
#include "runtime/result.h"

namespace download {

// Lets the user pick the download folder, or returns to the default folder for `reset`. The
// folder is proven first: a scratch folder ".tmp…" inside it receives a test partial file that
// is placed under a final name by hard link, as a finished download would be, and is removed
// again whatever the outcome. Only then is the choice stored (the default folder as no
// setting). Answers the folder's path text, or nothing when the picker was cancelled.
Result<std::optional<std::string>> change_download_directory(Context& context, bool reset,
                                                             const platform::FolderPicker& picker);

}  // namespace download
