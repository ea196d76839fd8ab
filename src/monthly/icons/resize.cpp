/*
 * Computes a target size that keeps proportions and resamples a picture to it in two passes.
 * resize builds one table of weights per axis, then turns the source rows into a floating-point
 * buffer of the target width and the source height, with colours multiplied by alpha. The second
 * pass blends rows of that buffer and divides the alpha out again. Working per axis means each
 * output pixel costs the sum of the two filter widths, not their product.
 */
#include "monthly/icons/resize.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace monthly::icons {
namespace {

// The weights of one output pixel along one axis: the first source index and one weight per
// source pixel from there on, summing to 1.
struct Taps {
  std::uint32_t first = 0;
  std::vector<float> weights;
};

// For 4 source pixels to 2, scale and widen are both 2. Output 0 has its centre at 1.0 and covers
// indices 0 to 2 with raw weights 0.75, 0.75 and 0.25, which become 3/7, 3/7 and 1/7. When
// enlarging, widen stays 1, so at most two neighbours carry weight.
std::vector<Taps> taps(std::uint32_t from, std::uint32_t to) {
  const double scale = static_cast<double>(from) / to;
  const double widen = std::max(1.0, scale);  // support 1 of the triangle, widened
  std::vector<Taps> all(to);
  for (std::uint32_t i = 0; i < to; ++i) {
    const double centre = (i + 0.5) * scale;
    const auto lo = static_cast<std::int64_t>(std::floor(centre - widen));
    const auto hi = static_cast<std::int64_t>(std::ceil(centre + widen));
    // The window can reach past either edge (lo is -1 in that example). Cutting it here keeps
    // every index that resize reads inside the source.
    const auto first = static_cast<std::uint32_t>(std::max<std::int64_t>(0, lo));
    const auto last = static_cast<std::uint32_t>(std::min<std::int64_t>(from, hi));
    Taps& t = all[i];
    t.first = first;
    double total = 0;
    for (std::uint32_t j = first; j < last; ++j) {
      const double weight = std::max(0.0, 1.0 - std::abs(j + 0.5 - centre) / widen);
      t.weights.push_back(static_cast<float>(weight));
      total += weight;
    }
    if (total <= 0) {
      // Cannot happen for a source of at least one pixel; keep the nearest one.
      t.first = std::min(static_cast<std::uint32_t>(centre), from - 1);
      t.weights.assign(1, 1.0f);
      total = 1;
    }
    // Weights cut off at an edge are made up for here; without this, border pixels would come out
    // fainter.
    for (float& weight : t.weights) weight = static_cast<float>(weight / total);
  }
  return all;
}

// Adding 0.5 before the cast cuts the fraction rounds to nearest. The clamp comes first because
// casting a float outside the range of a byte is undefined.
std::uint8_t to_byte(float value) {
  return static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

}  // namespace

Size fit(std::uint32_t width, std::uint32_t height, std::uint32_t box) {
  const std::uint64_t larger = std::max(width, height);
  const auto side = [&](std::uint64_t value) {
    // Integer rounding: 300 x 200 into 128 gives (2*200*128 + 300) / 600 = 85 for the short side.
    // A side that rounds to 0, such as 1 of 1000, becomes 1. At least one input side must be
    // nonzero, as the larger one is the divisor.
    const std::uint64_t rounded = (2 * value * box + larger) / (2 * larger);
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(1, rounded));
  };
  return {side(width), side(height)};
}

Image resize(const Image& source, Size target) {
  const auto across = taps(source.width, target.width);
  const auto down = taps(source.height, target.height);

  // Rows first, into premultiplied floating-point pixels of the target width.
  std::vector<float> middle(std::size_t{target.width} * source.height * 4);
  for (std::uint32_t y = 0; y < source.height; ++y) {
    const std::uint8_t* row = source.rgba.data() + std::size_t{y} * source.width * 4;
    float* out = middle.data() + std::size_t{y} * target.width * 4;
    for (std::uint32_t x = 0; x < target.width; ++x, out += 4) {
      const Taps& t = across[x];
      float r = 0, g = 0, b = 0, a = 0;
      const std::uint8_t* p = row + std::size_t{t.first} * 4;
      for (float weight : t.weights) {
        // Alpha stays on its 0 to 255 scale, so colour sums divided by the alpha sum are back in 0
        // to 255. Opaque red and a clear pixel at half weight each give a red sum of 32512.5 and
        // alpha 127.5: red is still 255, alpha 128.
        const float wa = weight * p[3];
        r += wa * p[0];
        g += wa * p[1];
        b += wa * p[2];
        a += wa;
        p += 4;
      }
      out[0] = r;
      out[1] = g;
      out[2] = b;
      out[3] = a;
    }
  }

  // Then columns, and back to plain colours.
  Image result;
  result.width = target.width;
  result.height = target.height;
  result.rgba.resize(std::size_t{target.width} * target.height * 4);
  std::vector<float> sum(std::size_t{target.width} * 4);
  for (std::uint32_t y = 0; y < target.height; ++y) {
    const Taps& t = down[y];
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (std::size_t k = 0; k < t.weights.size(); ++k) {
      const float weight = t.weights[k];
      const float* in = middle.data() + std::size_t{t.first + k} * target.width * 4;
      for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += weight * in[i];
    }
    std::uint8_t* out = result.rgba.data() + std::size_t{y} * target.width * 4;
    for (std::uint32_t x = 0; x < target.width; ++x) {
      const float* s = sum.data() + std::size_t{x} * 4;
      const float a = s[3];
      // A pixel with no alpha has no colour to recover, and dividing would be 0 by 0.
      if (a <= 0) {
        out[4 * x] = out[4 * x + 1] = out[4 * x + 2] = out[4 * x + 3] = 0;
        continue;
      }
      out[4 * x] = to_byte(s[0] / a);
      out[4 * x + 1] = to_byte(s[1] / a);
      out[4 * x + 2] = to_byte(s[2] / a);
      out[4 * x + 3] = to_byte(a);
    }
  }
  return result;
}

}  // namespace monthly::icons
