#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "monthly/icons/image.h"

namespace monthly::icons {

// The pixels of a device-independent bitmap, `dib` starting at its information header.
// `pixels_at`: where the pixel rows start inside `dib` (a BMP file says so in its file header);
// nothing: right after the header, the bit masks and the palette. `icon`: the picture of an
// icon directory entry, whose header gives twice the picture's height and whose colour rows are
// followed by a 1-bit AND mask (transparency where a bit is set); 32-bit entries carry alpha
// instead. Safe from any thread.
std::optional<Image> read_dib(std::string_view dib, std::optional<std::size_t> pixels_at,
                              bool icon);

}  // namespace monthly::icons
