/*
 * Checks a BMP file header and passes the rest to read_dib, which does the decoding.
 */
#include "monthly/icons/decoders.h"
#include "monthly/icons/dib.h"

namespace monthly::icons {
namespace {

constexpr std::size_t file_header = 14;

std::uint32_t u32(std::string_view d, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + i])) << (8 * i);
  }
  return value;
}

}  // namespace

std::optional<Image> decode_bmp(std::string_view bytes) {
  if (bytes.size() < file_header || bytes.substr(0, 2) != "BM") return std::nullopt;
  const std::uint32_t pixels = u32(bytes, 10);
  // The offset counts from the file's start but read_dib's from the information header, so 54
  // becomes 40; the lower bound stops the subtraction wrapping.
  if (pixels < file_header || pixels > bytes.size()) return std::nullopt;
  return read_dib(bytes.substr(file_header), pixels - file_header, false);
}

}  // namespace monthly::icons
