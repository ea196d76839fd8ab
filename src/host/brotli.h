#pragma once

#include <optional>
#include <span>
#include <string>

namespace host {

// Decompresses one Brotli stream into a new buffer, passing input and output through
// 4,096-byte windows. Nothing for a corrupt, truncated or over-long stream.
std::optional<std::string> brotli_decompress(std::span<const unsigned char> compressed);

}  // namespace host
