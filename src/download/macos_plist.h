#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace macos {

// The version a bundle's "Contents/Info.plist" states: "CFBundleShortVersionString", else
// "CFBundleVersion", each only when it is a string that is not empty after trimming Unicode
// white space (the trimmed text counts); the empty text when neither does. Nothing when the
// file is not a regular file, cannot be read, does not parse in either encoding or has no
// dictionary at its root. Opened once without waiting, so a FIFO never blocks.
std::optional<std::string> bundle_version(const std::filesystem::path& bundle);

}  // namespace macos
