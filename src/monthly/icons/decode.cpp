/*
 * Recognises a picture by its leading bytes and hands the whole buffer to the matching decoder;
 * bytes without a known signature yield nothing.
 */
#include "monthly/icons/decoders.h"

namespace monthly::icons {

std::optional<Format> sniff(std::string_view bytes) {
  if (bytes.starts_with("\x89PNG\r\n\x1a\n")) return Format::png;
  if (bytes.starts_with("\xff\xd8\xff")) return Format::jpeg;
  // RIFF also wraps other formats, so the tag at offset 8 must agree too.
  if (bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP") {
    return Format::webp;
  }
  if (bytes.starts_with("BM")) return Format::bmp;
  // The explicit length keeps the zero bytes, which would otherwise end the literal.
  if (bytes.size() >= 4 && bytes.substr(0, 4) == std::string_view("\0\0\1\0", 4)) {
    return Format::ico;
  }
  return std::nullopt;
}

std::optional<Image> decode(std::string_view bytes) {
  const auto format = sniff(bytes);
  if (!format) return std::nullopt;
  switch (*format) {
    case Format::png:
      return decode_png(bytes);
    case Format::jpeg:
      return decode_jpeg(bytes);
    case Format::webp:
      return decode_webp(bytes);
    case Format::bmp:
      return decode_bmp(bytes);
    case Format::ico:
      return decode_ico(bytes);
  }
  return std::nullopt;
}

}  // namespace monthly::icons
