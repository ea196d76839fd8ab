#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// The system's folder picker: shown with the title, starting in `start` when given (else where
// the system chooses), for one folder; nothing when the user cancelled.
using FolderPicker = std::function<std::optional<std::filesystem::path>(
    std::string_view title, const std::optional<std::filesystem::path>& start)>;

}  // namespace platform
