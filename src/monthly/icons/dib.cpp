/*
 * Turns a device-independent bitmap into top-down RGBA. read_dib first has read_layout validate
 * the header and settle sizes, channel masks and palette position, then expands the palette and
 * fills the image through read_rows or read_rle. For icons it finally decides whether the
 * picture's own alpha counts or the AND mask does. The later steps index the palette and the image
 * relying on limits read_layout has checked, so it must run first.
 */
#include "monthly/icons/dib.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace monthly::icons {
namespace {

enum Compression : std::uint32_t { rgb = 0, rle8 = 1, rle4 = 2, bitfields = 3, alphabitfields = 6 };

std::uint32_t u16(std::string_view d, std::size_t at) {
  return static_cast<std::uint8_t>(d[at]) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 1])) << 8;
}

std::uint32_t u32(std::string_view d, std::size_t at) {
  return u16(d, at) | u16(d, at + 2) << 16;
}

// One channel of a bit-field pixel: a run of set bits, scaled to 8 bits.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t top = 0;  // the largest value of the run

  static std::optional<Channel> of(std::uint32_t mask) {
    Channel channel;
    channel.mask = mask;
    // A missing channel keeps top at 0 and reads as 0; shifting by countr_zero(0), which is 32,
    // would be undefined.
    if (mask == 0) return channel;
    channel.shift = std::countr_zero(mask);
    const std::uint32_t run = mask >> channel.shift;
    // A run of low ones shares no bit with its successor: 0x7c00 becomes 0x1f, and 0x1f & 0x20 is
    // 0, while 0x5 & 0x6 leaves 4.
    if ((run & (run + 1)) != 0) return std::nullopt;  // not one run of bits
    channel.top = run;
    return channel;
  }

  std::uint8_t read(std::uint32_t pixel) const {
    if (top == 0) return 0;
    const std::uint64_t value = (pixel & mask) >> shift;
    // Rounded to nearest: 16 in a five-bit channel gives (16 * 255 + 15) / 31 = 132. The product
    // needs 64 bits because a channel may be up to 32 bits wide.
    return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
  }
};

struct Layout {
  std::int64_t width = 0;
  std::int64_t height = 0;  // of the picture, not doubled
  bool top_down = false;
  std::uint32_t bits = 0;
  std::uint32_t compression = rgb;
  std::size_t header = 0;
  std::size_t palette_entry = 4;
  std::size_t palette_size = 0;
  std::size_t palette_at = 0;
  std::array<std::uint32_t, 4> masks{};  // red, green, blue, alpha
  bool has_masks = false;
};

std::optional<Layout> read_layout(std::string_view dib, bool icon) {
  Layout layout;
  if (dib.size() < 4) return std::nullopt;
  layout.header = u32(dib, 0);
  const std::size_t header = layout.header;
  // The 12-byte header has 16-bit sizes and three-byte palette entries; the other sizes share the
  // 40-byte field layout. Requiring the whole header to be present covers the fixed-offset reads
  // below.
  if (header != 12 && header != 40 && header != 52 && header != 56 && header != 108 &&
      header != 124) {
    return std::nullopt;
  }
  if (dib.size() < header) return std::nullopt;
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t colours_used = 0;
  if (header == 12) {
    layout.width = u16(dib, 4);
    height = u16(dib, 6);
    planes = u16(dib, 8);
    layout.bits = u16(dib, 10);
    layout.palette_entry = 3;
  } else {
    layout.width = static_cast<std::int32_t>(u32(dib, 4));
    height = static_cast<std::int32_t>(u32(dib, 8));
    planes = u16(dib, 12);
    layout.bits = u16(dib, 14);
    layout.compression = u32(dib, 16);
    colours_used = u32(dib, 32);
  }
  if (planes != 1) return std::nullopt;
  if (height < 0) {
    if (icon || layout.compression == rle4 || layout.compression == rle8) return std::nullopt;
    layout.top_down = true;
    // Negating in 64 bits keeps the smallest 32-bit height from overflowing.
    height = -height;
  }
  if (icon) {
    if (height % 2 != 0) return std::nullopt;
    // A stored height of 64 means 32 colour rows and 32 mask rows.
    height /= 2;
  }
  layout.height = height;
  if (!side_allowed(static_cast<std::uint64_t>(std::max<std::int64_t>(layout.width, 0)),
                    static_cast<std::uint64_t>(height))) {
    return std::nullopt;
  }

  switch (layout.compression) {
    case rgb:
      if (layout.bits != 1 && layout.bits != 4 && layout.bits != 8 && layout.bits != 16 &&
          layout.bits != 24 && layout.bits != 32) {
        return std::nullopt;
      }
      break;
    case rle8:
      if (layout.bits != 8) return std::nullopt;
      break;
    case rle4:
      if (layout.bits != 4) return std::nullopt;
      break;
    case bitfields:
    case alphabitfields:
      if (layout.bits != 16 && layout.bits != 32) return std::nullopt;
      layout.has_masks = true;
      break;
    default:
      return std::nullopt;
  }

  std::size_t after = header;
  if (layout.has_masks) {
    const std::size_t count = layout.compression == alphabitfields || header >= 56 ? 4 : 3;
    const std::size_t at = header >= 52 ? 40 : header;
    if (at + 4 * count > dib.size()) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) layout.masks[i] = u32(dib, at + 4 * i);
    // A 40-byte header is followed by its masks, so three of them move the palette or pixels to
    // 52. Longer headers have the masks from offset 40 on and need no shift.
    if (header < 52) after = header + 4 * count;
  } else if (layout.bits == 16) {
    layout.masks = {0x7c00, 0x03e0, 0x001f, 0};
  } else if (layout.bits >= 24) {
    layout.masks = {0x00ff0000, 0x0000ff00, 0x000000ff, 0};
  }

  if (layout.bits <= 8) {
    const std::size_t most = std::size_t{1} << layout.bits;
    if (colours_used > most) return std::nullopt;
    // Zero stands for a full palette, 16 entries at 4 bits.
    layout.palette_size = colours_used != 0 ? colours_used : most;
  }
  layout.palette_at = after;
  if (layout.palette_at + layout.palette_size * layout.palette_entry > dib.size()) {
    return std::nullopt;
  }
  return layout;
}

using Pixel = std::array<std::uint8_t, 4>;

std::vector<Pixel> read_palette(std::string_view dib, const Layout& layout) {
  // Sized for every index the depth can express, not for the stored count, so an index past the
  // stored colours finds opaque black instead of running off the vector.
  std::vector<Pixel> palette(std::size_t{1} << std::min<std::uint32_t>(layout.bits, 8),
                             Pixel{0, 0, 0, 255});
  for (std::size_t i = 0; i < layout.palette_size; ++i) {
    const std::size_t at = layout.palette_at + i * layout.palette_entry;
    palette[i] = {static_cast<std::uint8_t>(dib[at + 2]), static_cast<std::uint8_t>(dib[at + 1]),
                  static_cast<std::uint8_t>(dib[at]), 255};
  }
  return palette;
}

std::size_t row_stride(std::int64_t width, std::uint32_t bits) {
  // Rows are padded to four bytes: 10 pixels at 24 bits take 30 bytes and occupy 32.
  return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

// Uncompressed rows of any depth, bottom-up unless the header said otherwise.
bool read_rows(std::string_view dib, std::size_t at, const Layout& layout,
               const std::vector<Pixel>& palette, bool alpha_byte, Image& image) {
  const std::size_t stride = row_stride(layout.width, layout.bits);
  // Testing the start first keeps the subtraction from wrapping. The pixel reads below have no
  // bounds checks of their own.
  if (at > dib.size() || stride * static_cast<std::size_t>(layout.height) > dib.size() - at) {
    return false;
  }
  std::array<Channel, 4> channels;
  for (std::size_t i = 0; i < 4; ++i) {
    auto channel = Channel::of(layout.masks[i]);
    if (!channel) return false;
    channels[i] = *channel;
  }
  const bool masked_alpha = layout.masks[3] != 0;
  for (std::int64_t y = 0; y < layout.height; ++y) {
    const std::size_t source = at + stride * static_cast<std::size_t>(y);
    // In a bottom-up picture of 32 rows, stored row 0 lands in output row 31.
    const std::int64_t row = layout.top_down ? y : layout.height - 1 - y;
    std::uint8_t* out = image.rgba.data() + static_cast<std::size_t>(row * layout.width) * 4;
    for (std::int64_t x = 0; x < layout.width; ++x, out += 4) {
      Pixel pixel;
      if (layout.bits <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * layout.bits;
        const auto byte = static_cast<std::uint8_t>(dib[source + bit / 8]);
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        const unsigned index = (byte >> (8 - layout.bits - bit % 8)) & ((1u << layout.bits) - 1);
        pixel = palette[index];
      } else {
        const std::size_t bytes = layout.bits / 8;
        const std::size_t p = source + static_cast<std::size_t>(x) * bytes;
        std::uint32_t value = 0;
        for (std::size_t b = 0; b < bytes; ++b) {
          value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(dib[p + b])) << (8 * b);
        }
        pixel = {channels[0].read(value), channels[1].read(value), channels[2].read(value), 255};
        if (masked_alpha) {
          pixel[3] = channels[3].read(value);
        } else if (alpha_byte) {
          pixel[3] = static_cast<std::uint8_t>(value >> 24);
        }
      }
      std::copy(pixel.begin(), pixel.end(), out);
    }
  }
  return true;
}

// RLE4 and RLE8: runs and literal groups, with end-of-line, end-of-picture and delta codes.
// Pixels the codes never reach stay transparent.
bool read_rle(std::string_view dib, std::size_t at, const Layout& layout,
              const std::vector<Pixel>& palette, Image& image) {
  const bool four = layout.compression == rle4;
  std::int64_t x = 0;
  std::int64_t y = 0;  // counted from the bottom row
  auto put = [&](unsigned index) {
    // Pixels outside the picture are dropped while x still advances, since runs and deltas may
    // overshoot the row.
    if (x < layout.width && y < layout.height) {
      const Pixel& pixel = palette[index];
      std::uint8_t* out = image.rgba.data() +
                          static_cast<std::size_t>((layout.height - 1 - y) * layout.width + x) * 4;
      std::copy(pixel.begin(), pixel.end(), out);
    }
    ++x;
  };
  std::size_t p = at;
  while (true) {
    // Each pass consumes at least two bytes, so the loop ends; data that runs out before an end
    // code or the last row's end is a failure.
    if (p + 2 > dib.size()) return false;
    const auto count = static_cast<std::uint8_t>(dib[p]);
    const auto value = static_cast<std::uint8_t>(dib[p + 1]);
    p += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) {
        // An RLE4 run alternates two colours, high half first: count 5 with 0x12 gives 1, 2, 1, 2,
        // 1.
        put(four ? (i % 2 == 0 ? value >> 4 : value & 0x0f) : value);
      }
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (p + 2 > dib.size()) return false;
      x += static_cast<std::uint8_t>(dib[p]);
      y += static_cast<std::uint8_t>(dib[p + 1]);
      p += 2;
    } else {
      const std::size_t bytes = four ? (value + 1u) / 2 : value;
      // Literal groups are padded to an even length: 5 RLE4 pixels fill 3 bytes and take up 4.
      const std::size_t padded = (bytes + 1) / 2 * 2;
      if (p + padded > dib.size()) return false;
      for (unsigned i = 0; i < value; ++i) {
        const auto byte = static_cast<std::uint8_t>(dib[p + (four ? i / 2 : i)]);
        put(four ? (i % 2 == 0 ? byte >> 4 : byte & 0x0f) : byte);
      }
      p += padded;
    }
    // Moving past the top row also ends the picture, so a missing end code is accepted there.
    if (y >= layout.height) return true;
  }
}

// The 1-bit AND mask after an icon's colour rows: a set bit makes the pixel transparent.
bool apply_and_mask(std::string_view dib, std::size_t at, const Layout& layout, Image& image) {
  const std::size_t stride = row_stride(layout.width, 1);
  if (at > dib.size() || stride * static_cast<std::size_t>(layout.height) > dib.size() - at) {
    return false;
  }
  for (std::int64_t y = 0; y < layout.height; ++y) {
    const std::size_t source = at + stride * static_cast<std::size_t>(y);
    const std::int64_t row = layout.height - 1 - y;
    for (std::int64_t x = 0; x < layout.width; ++x) {
      const auto byte = static_cast<std::uint8_t>(dib[source + static_cast<std::size_t>(x) / 8]);
      if ((byte >> (7 - x % 8)) & 1) {
        std::uint8_t* out =
            image.rgba.data() + static_cast<std::size_t>(row * layout.width + x) * 4;
        out[0] = out[1] = out[2] = out[3] = 0;
      }
    }
  }
  return true;
}

}  // namespace

std::optional<Image> read_dib(std::string_view dib, std::optional<std::size_t> pixels_at,
                              bool icon) {
  const auto layout = read_layout(dib, icon);
  if (!layout) return std::nullopt;
  const std::size_t at =
      pixels_at.value_or(layout->palette_at + layout->palette_size * layout->palette_entry);
  const auto palette = read_palette(dib, *layout);

  Image image;
  image.width = static_cast<std::uint32_t>(layout->width);
  image.height = static_cast<std::uint32_t>(layout->height);
  const bool rle = layout->compression == rle4 || layout->compression == rle8;
  // The AND mask is located from a fixed row stride, which run-length data does not have.
  if (icon && rle) return std::nullopt;
  // Checked before the pixels are allocated: uncompressed rows must all be in the file.
  if (!rle) {
    const std::size_t need = row_stride(layout->width, layout->bits) * image.height;
    if (at > dib.size() || need > dib.size() - at) return std::nullopt;
  }
  image.rgba.assign(std::size_t{image.width} * image.height * 4, 0);

  // Without an alpha mask, the top byte of a 32-bit icon pixel is read as alpha provisionally; the
  // scan below decides whether it is meaningful.
  const bool alpha_byte = icon && layout->bits == 32 && layout->masks[3] == 0;
  const bool ok = rle ? read_rle(dib, at, *layout, palette, image)
                      : read_rows(dib, at, *layout, palette, alpha_byte, image);
  if (!ok) return std::nullopt;
  if (!icon) return image;

  bool has_alpha = false;
  if (layout->bits == 32) {
    // One non-zero alpha makes the channel count, and the AND mask is then neither read nor
    // required. With alpha zero throughout, the picture would be invisible, so it is taken as
    // having none.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) has_alpha |= image.rgba[i] != 0;
  }
  if (has_alpha) return image;
  if (layout->bits == 32) {
    // Must precede apply_and_mask: done afterwards, it would make the masked pixels opaque again.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  }
  // The mask follows the colour rows directly: for 32 by 32 pixels at 32 bits it begins 4096 bytes
  // after the first row's start.
  const std::size_t mask_at = at + row_stride(layout->width, layout->bits) * image.height;
  if (!apply_and_mask(dib, mask_at, *layout, image)) return std::nullopt;
  return image;
}

}  // namespace monthly::icons
