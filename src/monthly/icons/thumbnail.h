#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "monthly/icons/image.h"

namespace monthly::icons {

// Side of the square every icon fits in.
inline constexpr std::uint32_t icon_side = 96;

// Turns the bytes of one downloaded picture, an SVG drawing or a PNG, JPEG, WebP, BMP or ICO
// file, into the lossless WebP of at most 96 x 96 pixels that the library stores, or refuses
// it: unsafe drawings, undecodable or oversized pictures, pictures under 16 pixels a side or
// more elongated than 3:2, and blank ones. Never fails otherwise, whatever the bytes (fuzz
// targets call it directly on theirs). Touches no shared state: safe from any thread.
std::optional<std::string> thumbnail(std::string_view bytes);

// The renderer's 96 x 96 pixels, premultiplied 32-bit ARGB in native byte order, rows from the
// top, as plain RGBA.
Image unpremultiply(std::span<const std::uint32_t> argb);

}  // namespace monthly::icons
