/*
 * Copies well-formed UTF-8 sequences unchanged and writes U+FFFD for the rest. `sequence` judges
 * the bytes at one position, and `lossy_utf8` moves on by the length it reports.
 */
#include "text/lossy.h"

namespace text {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

bool continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF) {
  return byte >= low && byte <= high;
}

// Length of the well-formed sequence at `at`, or 0 with `bad` set to the length of the
// maximal ill-formed subpart to replace.
std::size_t sequence(std::string_view bytes, std::size_t at, std::size_t& bad) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Narrower bounds for the second byte: after E0 and F0 they exclude overlong forms, after ED
    // the surrogates, and after F4 values above U+10FFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    bad = 1;
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const bool fits =
        at + i < bytes.size() && continuation(static_cast<unsigned char>(bytes[at + i]),
                                              i == 1 ? low : 0x80, i == 1 ? high : 0xBF);
    if (!fits) {
      // Counts the bytes that fitted, without the one that did not. In "E2 82 41" the third byte
      // fails, so two bytes are replaced and 41 is read again as "A".
      bad = i;
      return 0;
    }
  }
  return length;
}

}  // namespace

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t bad = 0;
    const auto length = sequence(bytes, at, bad);
    // `bad` is at least 1 here, so the loop moves forward on each pass.
    if (length == 0) {
      out += replacement;
      at += bad;
    } else {
      out.append(bytes.substr(at, length));
      at += length;
    }
  }
  return out;
}

}  // namespace text
