#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "monthly/icons/decoders.h"

namespace monthly::icons {
namespace {

// libwebp takes no allocator, so its working memory is judged before decoding from what it
// allocates for a picture of that size: the lossless decoder keeps the whole picture and 32
// cached rows as 32-bit pixels, the lossy one about two bytes a pixel for its planes, and an
// animation two canvases besides the frame being decoded.
constexpr std::size_t fixed_overhead = 1u << 20;

std::size_t working_memory(const WebPBitstreamFeatures& features) {
  const std::size_t width = static_cast<std::size_t>(features.width);
  const std::size_t height = static_cast<std::size_t>(features.height);
  std::size_t frame = features.format == 2 ? width * (height + 32) * 4 : width * height * 2;
  if (features.has_animation) frame += 2 * width * height * 4;
  return frame + fixed_overhead;
}

struct AnimDecoderDrop {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

std::optional<Image> first_frame(const WebPData& data) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return std::nullopt;
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  std::unique_ptr<WebPAnimDecoder, AnimDecoderDrop> decoder(WebPAnimDecoderNew(&data, &options));
  if (!decoder) return std::nullopt;
  WebPAnimInfo info;
  if (!WebPAnimDecoderGetInfo(decoder.get(), &info)) return std::nullopt;
  if (!side_allowed(info.canvas_width, info.canvas_height)) return std::nullopt;
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp)) return std::nullopt;
  Image image;
  image.width = info.canvas_width;
  image.height = info.canvas_height;
  image.rgba.assign(canvas, canvas + std::size_t{image.width} * image.height * 4);
  return image;
}

}  // namespace

std::optional<Image> decode_webp(std::string_view bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, bytes.size(), &features) != VP8_STATUS_OK) return std::nullopt;
  if (!side_allowed(static_cast<std::uint64_t>(std::max(features.width, 0)),
                    static_cast<std::uint64_t>(std::max(features.height, 0)))) {
    return std::nullopt;
  }
  if (working_memory(features) > decoder_budget) return std::nullopt;
  if (features.has_animation) return first_frame(WebPData{data, bytes.size()});

  Image image;
  image.width = static_cast<std::uint32_t>(features.width);
  image.height = static_cast<std::uint32_t>(features.height);
  image.rgba.resize(std::size_t{image.width} * image.height * 4);
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) return std::nullopt;
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = image.rgba.data();
  config.output.u.RGBA.stride = static_cast<int>(image.width * 4);
  config.output.u.RGBA.size = image.rgba.size();
  const VP8StatusCode status = WebPDecode(data, bytes.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) return std::nullopt;
  return image;
}

}  // namespace monthly::icons
