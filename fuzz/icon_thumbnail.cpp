// Project icon thumbnails: any bytes, drawing or raster, give a lossless WebP of at most 96 x 96
// pixels or nothing, within the decoders' limits.
#include <webp/decode.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "monthly/icons/thumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto webp =
      monthly::icons::thumbnail(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!webp) return 0;
  int width = 0;
  int height = 0;
  fuzzcheck::expect(WebPGetInfo(reinterpret_cast<const std::uint8_t*>(webp->data()), webp->size(),
                                &width, &height) != 0,
                    "an answer that is not a WebP");
  fuzzcheck::expect(width >= 1 && height >= 1 && width <= 96 && height <= 96,
                    "a thumbnail larger than 96 x 96");
  fuzzcheck::expect(width == 96 || height == 96, "a thumbnail that does not fill its square");
  return 0;
}
