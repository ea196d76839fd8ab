#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace update {

// Short notes from a release body: headings, code, tables and checksum lines left out, list
// marks as bullets, ending before a heading about downloads or checksums and before passing
// 8191 bytes; at most 8192 bytes.
std::string release_notes(const std::optional<std::string>& body);

}  // namespace update
