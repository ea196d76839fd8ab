#pragma once

#include <cstdint>

#include "monthly/icons/image.h"

namespace monthly::icons {

// The sides of the largest picture of the same proportions that fits within `box` x `box`:
// each side times `box` over the larger side, rounded to the nearest pixel with halves upward,
// at least 1.
struct Size {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};
Size fit(std::uint32_t width, std::uint32_t height, std::uint32_t box);

// Resamples with a triangle filter, separably: rows, then columns. When reducing, the filter's
// support widens by the reduction so that every source pixel counts; colours are weighted by
// their alpha, so fully transparent pixels lend no colour to their neighbours. Safe from any
// thread.
Image resize(const Image& source, Size target);

}  // namespace monthly::icons
