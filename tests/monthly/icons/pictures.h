#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "monthly/icons/image.h"

// Pictures drawn by the tests and written with the formats' own encoders, or byte by byte for
// the formats the program reads itself.
namespace pictures {

using monthly::icons::Image;
using Rgba = std::array<std::uint8_t, 4>;

Image solid(std::uint32_t width, std::uint32_t height, Rgba colour);
// Four quadrants of distinct opaque colours: red, green, blue, white from the top left.
Image quadrants(std::uint32_t width, std::uint32_t height);
Rgba pixel(const Image& image, std::uint32_t x, std::uint32_t y);
void set(Image& image, std::uint32_t x, std::uint32_t y, Rgba colour);

enum class PngKind { gray, gray_alpha, rgb, rgba, palette, rgba16 };
std::string png(const Image& image, PngKind kind = PngKind::rgba);

enum class JpegKind { baseline, progressive, gray, cmyk };
std::string jpeg(const Image& image, JpegKind kind = JpegKind::baseline);

std::string webp(const Image& image, bool lossless);
// Two frames: the first, then the second, each shown 100 ms.
std::string webp_animation(const Image& first, const Image& second);

// 1, 4 and 8 bits with a palette of the picture's colours (at most 2, 16, 256), 16 bits as 5-5-5,
// 24 bits, and 32 bits with alpha bit fields. `top_down` writes a negative height.
std::string bmp(const Image& image, int bits, bool top_down = false);
// 8 bits run-length encoded, or 4 bits when `four`.
std::string bmp_rle(const Image& image, bool four);

// The DIB of an icon entry: 32 bits with alpha, or 8 bits with the AND mask taken from alpha.
std::string icon_dib(const Image& image, int bits);
struct IconEntry {
  std::uint8_t width;  // as the directory states it, 0 meaning 256
  std::uint8_t height;
  std::uint16_t bits;
  std::string data;
};
std::string ico(const std::vector<IconEntry>& entries);

// The decoded pixels of a WebP answer.
Image read_webp(const std::string& bytes);

}  // namespace pictures
