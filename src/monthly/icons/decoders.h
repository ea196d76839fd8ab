#pragma once

#include <optional>
#include <string_view>

#include "monthly/icons/image.h"

// Decoders of the raster formats an icon may come in. Each takes the whole file, refuses a
// declared side over `max_side` before it allocates pixels, keeps within `decoder_budget`, and
// answers nothing for anything it cannot read. They hold no state: safe from any thread, and
// any bytes may be passed (fuzz targets call them directly).
namespace monthly::icons {

enum class Format { png, jpeg, webp, bmp, ico };

// The format named by the file's first bytes, or nothing.
std::optional<Format> sniff(std::string_view bytes);

std::optional<Image> decode_png(std::string_view bytes);
std::optional<Image> decode_jpeg(std::string_view bytes);
// A still picture, or the first frame of an animation drawn on its canvas.
std::optional<Image> decode_webp(std::string_view bytes);
// Uncompressed 1, 4, 8, 16, 24 and 32 bits per pixel, bit fields, RLE4 and RLE8.
std::optional<Image> decode_bmp(std::string_view bytes);
// The directory's largest picture: a PNG, or a DIB with its AND mask.
std::optional<Image> decode_ico(std::string_view bytes);

// By the sniffed format.
std::optional<Image> decode(std::string_view bytes);

}  // namespace monthly::icons
