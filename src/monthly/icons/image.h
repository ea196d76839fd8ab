#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace monthly::icons {

// A decoded picture: rows from the top, four 8-bit channels red, green, blue, alpha per pixel,
// not premultiplied.
struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

// What every decoder accepts: each side at most 2,048 pixels, and at most 32 MiB of working
// memory inside the decoder besides the decoded picture itself.
inline constexpr std::uint32_t max_side = 2048;
inline constexpr std::size_t decoder_budget = 32u << 20;

// True when both sides are from 1 to `max_side`.
inline bool side_allowed(std::uint64_t width, std::uint64_t height) {
  return width >= 1 && height >= 1 && width <= max_side && height <= max_side;
}

}  // namespace monthly::icons
