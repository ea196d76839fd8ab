/*
 * Chooses one picture from an icon file's directory and decodes it. Entries with an unusable data
 * range are passed over, the best remaining one is kept as a view into the caller's bytes, and its
 * first bytes decide between decode_png and read_dib.
 */
#include <cstdint>

#include "monthly/icons/decoders.h"
#include "monthly/icons/dib.h"

namespace monthly::icons {
namespace {

constexpr std::size_t directory_header = 6;
constexpr std::size_t entry_size = 16;

std::uint32_t u16(std::string_view d, std::size_t at) {
  return static_cast<std::uint8_t>(d[at]) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(d[at + 1])) << 8;
}

std::uint32_t u32(std::string_view d, std::size_t at) {
  return u16(d, at) | u16(d, at + 2) << 16;
}

struct Entry {
  std::uint32_t area = 0;
  std::uint32_t bits = 0;
  std::string_view data;
};

}  // namespace

std::optional<Image> decode_ico(std::string_view bytes) {
  if (bytes.size() < directory_header || u16(bytes, 0) != 0 || u16(bytes, 2) != 1) {
    return std::nullopt;
  }
  const std::size_t count = u16(bytes, 4);
  // Two entries need 6 + 2 * 16 = 38 bytes; once this holds, the loop can read every entry
  // unchecked.
  if (count == 0 || directory_header + count * entry_size > bytes.size()) return std::nullopt;

  // The largest entry whose data lies inside the file after the directory; the directory's
  // sizes only choose it, the picture's own header decides what it is.
  std::optional<Entry> best;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = directory_header + i * entry_size;
    const auto side = [&](std::size_t offset) {
      const auto value = static_cast<std::uint8_t>(bytes[at + offset]);
      // A side of 256 does not fit in a byte and is stored as 0.
      return value == 0 ? 256u : value;
    };
    Entry entry;
    entry.area = side(0) * side(1);
    entry.bits = u16(bytes, at + 6);
    // Held in 64 bits so that offset + length cannot wrap past the bounds test.
    const std::uint64_t length = u32(bytes, at + 8);
    const std::uint64_t offset = u32(bytes, at + 12);
    if (offset < directory_header + count * entry_size || length == 0 ||
        offset + length > bytes.size()) {
      continue;
    }
    entry.data = bytes.substr(offset, length);
    // On a full tie the earlier entry stays.
    if (!best || entry.area > best->area || (entry.area == best->area && entry.bits > best->bits)) {
      best = entry;
    }
  }
  if (!best) return std::nullopt;
  if (sniff(best->data) == Format::png) return decode_png(best->data);
  return read_dib(best->data, std::nullopt, true);
}

}  // namespace monthly::icons
