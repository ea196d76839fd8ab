/*
 * Sorts the input by its first non-blank byte into markup or a raster file, brings either to an
 * Image, rejects a blank one and encodes the rest as WebP. Markup passes through drawing, which
 * checks the raw text before filter_svg and render_svg see it; other bytes pass through picture,
 * which decodes, checks the shape and resizes. unpremultiply serves render_svg, which calls it
 * with the rendered pixels.
 */
#include "monthly/icons/thumbnail.h"

#include <webp/encode.h>

#include <algorithm>
#include <array>
#include <memory>

#include "monthly/icons/decoders.h"
#include "monthly/icons/resize.h"
#include "monthly/icons/svg_filter.h"
#include "monthly/icons/svg_render.h"
#include "text/unicode.h"

namespace monthly::icons {
namespace {

constexpr std::size_t max_svg = 262'144;
constexpr std::uint32_t min_side = 16;
// Pixels this transparent or more do not count as drawn.
constexpr std::uint8_t faint = 16;

constexpr std::array<std::string_view, 5> refused_markup = {"<!ENTITY", "<filter", "<script",
                                                            "<image", "<foreignObject"};

bool is_svg(std::string_view bytes) {
  const auto first = bytes.find_first_not_of("\t\n\f\r ");
  return first != std::string_view::npos && bytes[first] == '<';
}

std::optional<Image> drawing(std::string_view bytes) {
  if (bytes.size() > max_svg || !text::valid_utf8(bytes)) return std::nullopt;
  // The markers are matched as case-exact substrings of the raw text, so one inside a comment or a
  // longer tag name refuses the drawing too.
  for (const auto marker : refused_markup) {
    if (bytes.find(marker) != std::string_view::npos) return std::nullopt;
  }
  const auto filtered = filter_svg(bytes);
  if (!filtered) return std::nullopt;
  return render_svg(*filtered);
}

std::optional<Image> picture(std::string_view bytes) {
  auto image = decode(bytes);
  if (!image) return std::nullopt;
  const std::uint32_t smaller = std::min(image->width, image->height);
  const std::uint32_t larger = std::max(image->width, image->height);
  // Whole-number form of the 3:2 limit, widened so the products cannot overflow: 96 by 64 gives
  // 192 against 192 and passes, 97 by 64 gives 192 against 194 and is refused.
  if (smaller < min_side || 3 * std::uint64_t{smaller} < 2 * std::uint64_t{larger}) {
    return std::nullopt;
  }
  if (image->width == icon_side && image->height == icon_side) return image;
  return resize(*image, fit(image->width, image->height, icon_side));
}

// Some pixel differs from the first one and one of the two is more than faintly opaque.
bool drawn(const Image& image) {
  const std::uint8_t* first = image.rgba.data();
  for (std::size_t at = 4; at + 4 <= image.rgba.size(); at += 4) {
    const std::uint8_t* pixel = first + at;
    if (std::equal(pixel, pixel + 4, first)) continue;
    // Differences between faint pixels are passed over: alpha 0 against 16 does not count, 0
    // against 17 does.
    if (std::max(pixel[3], first[3]) > faint) return true;
  }
  return false;
}

struct PictureDrop {
  void operator()(WebPPicture* picture) const { WebPPictureFree(picture); }
};

std::optional<std::string> encode(const Image& image) {
  WebPConfig config;
  if (!WebPConfigInit(&config)) return std::nullopt;
  config.lossless = 1;
  // Keeps the colour values under fully transparent pixels, which the encoder may otherwise
  // change.
  config.exact = 1;
  config.thread_level = 0;
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return std::nullopt;
  picture.use_argb = 1;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  // Frees the buffers the picture gains on import; the struct itself is on the stack. The writer's
  // memory has no such owner, so both returns below clear it by hand.
  std::unique_ptr<WebPPicture, PictureDrop> owned(&picture);
  if (!WebPPictureImportRGBA(&picture, image.rgba.data(), static_cast<int>(image.width * 4))) {
    WebPMemoryWriterClear(&writer);
    return std::nullopt;
  }
  const bool ok = WebPEncode(&config, &picture) != 0;
  std::optional<std::string> bytes;
  if (ok) bytes.emplace(reinterpret_cast<const char*>(writer.mem), writer.size);
  WebPMemoryWriterClear(&writer);
  return bytes;
}

}  // namespace

std::optional<std::string> thumbnail(std::string_view bytes) {
  const auto image = is_svg(bytes) ? drawing(bytes) : picture(bytes);
  // Blankness is judged after scaling, on the pixels that would be stored.
  if (!image || !drawn(*image)) return std::nullopt;
  return encode(*image);
}

// Missing input leaves the remaining pixels at zero, fully transparent, and surplus input is
// ignored.
Image unpremultiply(std::span<const std::uint32_t> argb) {
  Image image;
  image.width = icon_side;
  image.height = icon_side;
  image.rgba.resize(std::size_t{icon_side} * icon_side * 4);
  const std::size_t count = std::min(argb.size(), std::size_t{icon_side} * icon_side);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t pixel = argb[i];
    const auto a = static_cast<std::uint8_t>(pixel >> 24);
    std::uint8_t* out = image.rgba.data() + 4 * i;
    const std::array<std::uint8_t, 3> colour = {static_cast<std::uint8_t>(pixel >> 16),
                                                static_cast<std::uint8_t>(pixel >> 8),
                                                static_cast<std::uint8_t>(pixel)};
    for (std::size_t c = 0; c < 3; ++c) {
      if (a == 255) {
        out[c] = colour[c];
      } else if (a == 0) {
        out[c] = 0;
      } else {
        // Undoes the multiplication and rounds: 20 at alpha 51 is 20 / 0.2 + 0.5 = 100.5, stored
        // as 100. The clamp catches a colour larger than its alpha, such as 60 at 51, which would
        // give 300.5.
        const double value = colour[c] / (a / 255.0) + 0.5;
        out[c] = static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
      }
    }
    out[3] = a;
  }
  return image;
}

}  // namespace monthly::icons
