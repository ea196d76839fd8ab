// Each icon decoder on any bytes, whatever their format: a picture within the side limits whose
// pixels fill it exactly, or nothing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check.h"
#include "monthly/icons/decoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  using Decoder = std::optional<monthly::icons::Image> (*)(std::string_view);
  const Decoder decoders[] = {monthly::icons::decode_png, monthly::icons::decode_jpeg,
                              monthly::icons::decode_webp, monthly::icons::decode_bmp,
                              monthly::icons::decode_ico};
  for (const Decoder decode : decoders) {
    const auto image = decode(bytes);
    if (!image) continue;
    fuzzcheck::expect(monthly::icons::side_allowed(image->width, image->height),
                      "a picture past the side limits");
    fuzzcheck::expect(image->rgba.size() == std::size_t{image->width} * image->height * 4,
                      "pixels that do not fill the picture");
  }
  return 0;
}
