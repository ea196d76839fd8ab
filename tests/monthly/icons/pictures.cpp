/*
 * Builds small test pictures in memory and encodes them as PNG, JPEG, WebP, BMP or ICO bytes. An
 * `Image` of packed RGBA rows, top row first, is the common input; `pixel` and `set` do the index
 * arithmetic for it. PNG, JPEG and WebP go through their libraries, while BMP and ICO are put
 * together byte by byte from the helpers in the unnamed namespace. Those helpers depend on each
 * other's sizes, since the offsets in the headers are computed from the lengths of the pieces.
 * `read_webp` goes the other way and turns WebP bytes back into an `Image`.
 */
#include "monthly/icons/pictures.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>
#include <webp/decode.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace pictures {
namespace {

// Low byte first, as BMP and ICO want on any host. Bits above the sixteenth are dropped.
void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xff);
  out += static_cast<char>((value >> 8) & 0xff);
}

// Negative numbers arrive here as two's complement, so a height of -2 is written as FE FF FF FF.
void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

// Colours are listed in order of first appearance, scanning from the top left. Alpha takes part in
// the comparison, so two pixels that differ only in alpha get two entries. The size is not limited
// here: callers must pass an image whose colours fit their index width, such as 16 for four bits.
std::vector<Rgba> palette_of(const Image& image) {
  std::vector<Rgba> colours;
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const Rgba colour = pixel(image, x, y);
      if (std::find(colours.begin(), colours.end(), colour) == colours.end()) {
        colours.push_back(colour);
      }
    }
  }
  return colours;
}

// A colour that is not in the palette gives `palette.size()`, which is no valid index. The palette
// must therefore come from the very pixels that are looked up.
std::size_t index_of(const std::vector<Rgba>& palette, Rgba colour) {
  return static_cast<std::size_t>(std::find(palette.begin(), palette.end(), colour) -
                                  palette.begin());
}

// Writes the 40 bytes that both header versions begin with. `header` is only the size announced in
// the first field; for a larger value the caller has to append the remaining bytes itself.
std::string info_header(std::int32_t width, std::int32_t height, int bits,
                        std::uint32_t compression, std::uint32_t colours, std::uint32_t header) {
  std::string out;
  put32(out, header);
  put32(out, static_cast<std::uint32_t>(width));
  put32(out, static_cast<std::uint32_t>(height));
  // The format fixes the number of planes at one.
  put16(out, 1);
  put16(out, static_cast<std::uint32_t>(bits));
  put32(out, compression);
  put32(out, 0);
  put32(out, 2835);
  put32(out, 2835);
  put32(out, colours);
  put32(out, 0);
  return out;
}

// Always 14 bytes: the two letters and three 32-bit fields. The callers add the same 14 when they
// compute `pixels`, the offset of the pixel data from the start of the file.
std::string file_header(std::size_t total, std::size_t pixels) {
  std::string out = "BM";
  put32(out, static_cast<std::uint32_t>(total));
  put32(out, 0);
  put32(out, static_cast<std::uint32_t>(pixels));
  return out;
}

// Entries are blue, green, red and a zero byte, so alpha is lost here.
std::string palette_bytes(const std::vector<Rgba>& palette) {
  std::string out;
  for (const Rgba& colour : palette) {
    out += static_cast<char>(colour[2]);
    out += static_cast<char>(colour[1]);
    out += static_cast<char>(colour[0]);
    out += '\0';
  }
  return out;
}

// Rows from the bottom unless top-down, each padded to four bytes.
std::string rows(const Image& image, int bits, const std::vector<Rgba>& palette, bool top_down) {
  std::string out;
  // Rounds the bits up to whole 32-bit words. Three pixels of 24 bits are 72 bits: (72 + 31) / 32
  // = 3 words, so 12 bytes of which the last three stay zero.
  const std::size_t stride = (std::size_t{image.width} * bits + 31) / 32 * 4;
  for (std::uint32_t r = 0; r < image.height; ++r) {
    const std::uint32_t y = top_down ? r : image.height - 1 - r;
    std::string row(stride, '\0');
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const Rgba c = pixel(image, x, y);
      if (bits <= 8) {
        const std::size_t bit = std::size_t{x} * bits;
        const auto index = static_cast<unsigned>(index_of(palette, c));
        // The leftmost pixel takes the highest bits. With four bits, x = 0 shifts by 4 and x = 1
        // by 0, so both share byte 0. The OR keeps the neighbours already stored, which works
        // because the row starts as zeros.
        row[bit / 8] = static_cast<char>(static_cast<unsigned char>(row[bit / 8]) |
                                         index << (8 - bits - bit % 8));
      } else if (bits == 16) {
        // Five bits per channel with the top bit clear: {255, 128, 0} becomes 31 << 10 | 16 << 5 =
        // 0x7E00, stored as 00 7E.
        const std::uint32_t value = (c[0] >> 3) << 10 | (c[1] >> 3) << 5 | c[2] >> 3;
        row[2 * x] = static_cast<char>(value & 0xff);
        row[2 * x + 1] = static_cast<char>(value >> 8);
      } else {
        const std::size_t at = std::size_t{x} * (bits / 8);
        row[at] = static_cast<char>(c[2]);
        row[at + 1] = static_cast<char>(c[1]);
        row[at + 2] = static_cast<char>(c[0]);
        if (bits == 32) row[at + 3] = static_cast<char>(c[3]);
      }
    }
    out += row;
  }
  return out;
}

}  // namespace

// The other functions count on `rgba` holding exactly width * height * 4 bytes, as it is sized
// here.
Image solid(std::uint32_t width, std::uint32_t height, Rgba colour) {
  Image image;
  image.width = width;
  image.height = height;
  image.rgba.resize(std::size_t{width} * height * 4);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    std::copy(colour.begin(), colour.end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return image;
}

// Red and green on top, blue and white below, so that a flip, a turn or swapped channels shows.
// With an odd side the right or bottom half is the larger: of five columns, two are left and three
// right.
Image quadrants(std::uint32_t width, std::uint32_t height) {
  Image image = solid(width, height, {0, 0, 0, 255});
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const bool right = x >= width / 2;
      const bool bottom = y >= height / 2;
      Rgba colour = !bottom ? (right ? Rgba{0, 255, 0, 255} : Rgba{255, 0, 0, 255})
                            : (right ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 255, 255});
      set(image, x, y, colour);
    }
  }
  return image;
}

// There is no range check, so x and y must lie inside the image. At width 4, the pixel x = 1, y =
// 2 starts at byte (2 * 4 + 1) * 4 = 36.
Rgba pixel(const Image& image, std::uint32_t x, std::uint32_t y) {
  const std::uint8_t* p = image.rgba.data() + (std::size_t{y} * image.width + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void set(Image& image, std::uint32_t x, std::uint32_t y, Rgba colour) {
  std::copy(
      colour.begin(), colour.end(),
      image.rgba.begin() + static_cast<std::ptrdiff_t>((std::size_t{y} * image.width + x) * 4));
}

// Converts the pixels to the layout that `kind` names, then lets libpng's simplified API encode
// them. The buffer has to be packed without row padding, because the row stride is passed as 0. A
// failed call throws.
std::string png(const Image& image, PngKind kind) {
  png_image out{};
  out.version = PNG_IMAGE_VERSION;
  out.width = image.width;
  out.height = image.height;
  std::vector<std::uint8_t> buffer;
  std::vector<std::uint8_t> colormap;
  switch (kind) {
    case PngKind::gray:
    case PngKind::gray_alpha: {
      out.format = kind == PngKind::gray ? PNG_FORMAT_GRAY : PNG_FORMAT_GA;
      const std::size_t channels = kind == PngKind::gray ? 1 : 2;
      for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        // Only red is read, so the picture should be grey already; pure red would come out as
        // white.
        buffer.push_back(image.rgba[i]);
        if (channels == 2) buffer.push_back(image.rgba[i + 3]);
      }
      break;
    }
    case PngKind::rgb:
      out.format = PNG_FORMAT_RGB;
      for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        buffer.insert(buffer.end(), image.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                      image.rgba.begin() + static_cast<std::ptrdiff_t>(i + 3));
      }
      break;
    case PngKind::rgba:
      out.format = PNG_FORMAT_RGBA;
      buffer = image.rgba;
      break;
    case PngKind::palette: {
      out.format = PNG_FORMAT_RGBA_COLORMAP;
      const auto palette = palette_of(image);
      out.colormap_entries = static_cast<png_uint_32>(palette.size());
      for (const Rgba& colour : palette)
        colormap.insert(colormap.end(), colour.begin(), colour.end());
      for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        const Rgba colour{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
        // An index is one byte, so the image may have at most 256 colours. Alpha survives, as the
        // colour map entries are RGBA.
        buffer.push_back(static_cast<std::uint8_t>(index_of(palette, colour)));
      }
      break;
    }
    case PngKind::rgba16: {
      out.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
      for (std::size_t i = 0; i < image.rgba.size(); ++i) {
        // Linear 16-bit values; a full or an empty channel round-trips exactly.
        const std::uint16_t value = static_cast<std::uint16_t>(image.rgba[i] * 257);
        // Multiplying by 257 repeats the byte, as in 128 * 257 = 0x8080. Both halves are equal, so
        // the order of these two lines suits any host.
        buffer.push_back(static_cast<std::uint8_t>(value & 0xff));
        buffer.push_back(static_cast<std::uint8_t>(value >> 8));
      }
      break;
    }
  }
  png_alloc_size_t size = 0;
  const void* map = colormap.empty() ? nullptr : colormap.data();
  // Without a memory block this call only reports the size needed; the second call writes into a
  // string of that size.
  if (!png_image_write_to_memory(&out, nullptr, &size, 0, buffer.data(), 0, map)) {
    throw std::runtime_error("png size");
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&out, bytes.data(), &size, 0, buffer.data(), 0, map)) {
    throw std::runtime_error("png write");
  }
  bytes.resize(size);
  return bytes;
}

// Encodes at quality 95, so decoded colours are close to the source but not equal. The gray kind
// takes red alone, and alpha is ignored in all kinds.
std::string jpeg(const Image& image, JpegKind kind) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before the compressor is created, since creation can
  // already report errors.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  // Given a null pointer, libjpeg allocates the output buffer itself and leaves it to the caller
  // to free.
  jpeg_mem_dest(&info, &memory, &size);
  info.image_width = image.width;
  info.image_height = image.height;
  int components = 3;
  J_COLOR_SPACE space = JCS_RGB;
  if (kind == JpegKind::gray) {
    components = 1;
    space = JCS_GRAYSCALE;
  } else if (kind == JpegKind::cmyk) {
    components = 4;
    space = JCS_CMYK;
  }
  info.input_components = components;
  info.in_color_space = space;
  // The defaults depend on `in_color_space`, so it is set first. Quality and progression come
  // afterwards, or the defaults would overwrite them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (kind == JpegKind::progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(std::size_t{image.width} * components);
  // `jpeg_write_scanlines` advances `next_scanline`, which is what ends this loop.
  while (info.next_scanline < image.height) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const Rgba c = pixel(image, x, info.next_scanline);
      if (kind == JpegKind::gray) {
        row[x] = c[0];
      } else if (kind == JpegKind::cmyk) {
        // Inverted inks, as Adobe writes them: the colour itself, with no black ink.
        row[4 * x] = c[0];
        row[4 * x + 1] = c[1];
        row[4 * x + 2] = c[2];
        row[4 * x + 3] = 255;
      } else {
        std::copy(c.begin(), c.begin() + 3, row.begin() + 3 * x);
      }
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // `memory` and `size` are final only after `jpeg_finish_compress`. Destroying the compressor
  // does not release the buffer, so it is copied and freed here.
  std::string bytes(reinterpret_cast<const char*>(memory), size);
  std::free(memory);
  return bytes;
}

std::string webp(const Image& image, bool lossless) {
  std::uint8_t* out = nullptr;
  const int stride = static_cast<int>(image.width * 4);
  const auto w = static_cast<int>(image.width);
  const auto h = static_cast<int>(image.height);
  const std::size_t size = lossless ? WebPEncodeLosslessRGBA(image.rgba.data(), w, h, stride, &out)
                                    : WebPEncodeRGBA(image.rgba.data(), w, h, stride, 95, &out);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  WebPFree(out);
  return bytes;
}

// Makes a lossless animation of two frames, each shown for 100 ms. The canvas takes its size from
// `first`, so `second` must have the same size.
std::string webp_animation(const Image& first, const Image& second) {
  WebPAnimEncoderOptions options;
  WebPAnimEncoderOptionsInit(&options);
  WebPAnimEncoder* encoder =
      WebPAnimEncoderNew(static_cast<int>(first.width), static_cast<int>(first.height), &options);
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = 1;
  int timestamp = 0;
  for (const Image* frame : {&first, &second}) {
    WebPPicture picture;
    WebPPictureInit(&picture);
    // Set before the import, so that the pixels are kept as ARGB, which lossless coding works on,
    // and are not converted to YUV.
    picture.use_argb = 1;
    picture.width = static_cast<int>(frame->width);
    picture.height = static_cast<int>(frame->height);
    WebPPictureImportRGBA(&picture, frame->rgba.data(), static_cast<int>(frame->width * 4));
    WebPAnimEncoderAdd(encoder, &picture, timestamp, &config);
    WebPPictureFree(&picture);
    timestamp += 100;
  }
  // A null frame ends the animation. Its timestamp of 200 gives the second frame, begun at 100,
  // its duration.
  WebPAnimEncoderAdd(encoder, nullptr, timestamp, nullptr);
  WebPData data;
  WebPDataInit(&data);
  WebPAnimEncoderAssemble(encoder, &data);
  // The bytes are copied before `WebPDataClear` releases them.
  std::string bytes(reinterpret_cast<const char*>(data.bytes), data.size);
  WebPDataClear(&data);
  WebPAnimEncoderDelete(encoder);
  return bytes;
}

// Up to eight bits the pixels are palette indexes, and the image must have no more colours than
// fit. A negative height is how the format marks top-down rows, so the header and `rows` must
// receive the same `top_down`.
std::string bmp(const Image& image, int bits, bool top_down) {
  const auto width = static_cast<std::int32_t>(image.width);
  const auto height = static_cast<std::int32_t>(image.height);
  std::vector<Rgba> palette;
  if (bits <= 8) palette = palette_of(image);
  std::string masks;
  std::uint32_t header = 40;
  std::uint32_t compression = 0;
  if (bits == 32) {
    // A version 4 header with red, green, blue and alpha masks.
    header = 108;
    compression = 3;
  }
  std::string info = info_header(width, top_down ? -height : height, bits, compression,
                                 static_cast<std::uint32_t>(palette.size()), header);
  if (header == 108) {
    // The masks match the byte order blue, green, red, alpha that `rows` writes, read as a
    // little-endian number.
    put32(info, 0x00ff0000);
    put32(info, 0x0000ff00);
    put32(info, 0x000000ff);
    put32(info, 0xff000000);
    // The colour space tag for sRGB, stored low byte first. The 40 bytes, 16 of masks and 4 here
    // make 60, so 48 zeros fill the header up to 108.
    info += "BGRs";
    info += std::string(108 - info.size(), '\0');
  }
  const std::string colours = palette_bytes(palette);
  const std::string pixels = rows(image, bits, palette, top_down);
  // Pixels follow the file header, the info header and the palette, in that order; the final
  // concatenation must keep it.
  const std::size_t offset = 14 + info.size() + colours.size();
  return file_header(offset + pixels.size(), offset) + info + colours + pixels;
}

// Writes run-length BMP data, with four or eight bits per index, as pairs of a count and a value.
// Rows run from the bottom, since compressed bitmaps cannot be top-down. With `four`, the image
// must have at most 16 colours.
std::string bmp_rle(const Image& image, bool four) {
  const auto palette = palette_of(image);
  std::string pixels;
  for (std::uint32_t r = 0; r < image.height; ++r) {
    const std::uint32_t y = image.height - 1 - r;
    std::uint32_t x = 0;
    while (x < image.width) {
      const auto index = static_cast<unsigned>(index_of(palette, pixel(image, x, y)));
      std::uint32_t run = 1;
      // A count is one byte, so longer runs are split: 300 equal pixels of index 1 become 255 1,
      // 45 1.
      while (x + run < image.width && run < 255 &&
             index_of(palette, pixel(image, x + run, y)) == index) {
        ++run;
      }
      pixels += static_cast<char>(run);
      // A four-bit run alternates between the two halves of the byte, so a single colour fills
      // both: index 2 gives 0x22.
      pixels += static_cast<char>(four ? (index << 4 | index) : index);
      x += run;
    }
    // Zero, zero ends a row and zero, one ends the bitmap. The explicit length is needed because a
    // plain C string would stop at the first zero.
    pixels += std::string("\0\0", 2);
  }
  pixels += std::string("\0\1", 2);
  const std::string info =
      info_header(static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height),
                  four ? 4 : 8, four ? 2 : 1, static_cast<std::uint32_t>(palette.size()), 40);
  const std::string colours = palette_bytes(palette);
  const std::size_t offset = 14 + info.size() + colours.size();
  return file_header(offset + pixels.size(), offset) + info + colours + pixels;
}

// Builds the bitmap of an icon entry: info header, palette, colour rows and a one-bit mask, with
// no file header in front.
std::string icon_dib(const Image& image, int bits) {
  std::vector<Rgba> palette;
  Image colours = image;
  if (bits <= 8) {
    for (std::size_t i = 0; i < colours.rgba.size(); i += 4) {
      // Transparent pixels turn black and alpha becomes 255, so {10, 20, 30, 0} ends as {0, 0, 0,
      // 255}. They then share one palette entry with real black; the mask alone tells them apart.
      if (colours.rgba[i + 3] == 0)
        std::fill_n(colours.rgba.begin() + static_cast<std::ptrdiff_t>(i), 4, 0);
      colours.rgba[i + 3] = 255;
    }
    palette = palette_of(colours);
  }
  // The height is doubled because the format counts the colour rows and the mask rows together.
  std::string out = info_header(static_cast<std::int32_t>(image.width),
                                static_cast<std::int32_t>(image.height * 2), bits, 0,
                                static_cast<std::uint32_t>(palette.size()), 40);
  out += palette_bytes(palette);
  out += rows(colours, bits, palette, false);
  const std::size_t stride = (std::size_t{image.width} + 31) / 32 * 4;
  for (std::uint32_t r = 0; r < image.height; ++r) {
    const std::uint32_t y = image.height - 1 - r;
    std::string row(stride, '\0');
    for (std::uint32_t x = 0; x < image.width; ++x) {
      // Read from `image`, as the alpha in `colours` may have been overwritten above. A set bit
      // means transparent: x = 10 sets 0x80 >> 2 = 0x20 in byte 1. Partly transparent pixels count
      // as opaque here.
      if (pixel(image, x, y)[3] == 0) {
        row[x / 8] = static_cast<char>(static_cast<unsigned char>(row[x / 8]) | 0x80u >> (x % 8));
      }
    }
    out += row;
  }
  return out;
}

// Writes the directory first and then the entries' data, unchanged and in the same order.
std::string ico(const std::vector<IconEntry>& entries) {
  std::string out;
  put16(out, 0);
  put16(out, 1);
  put16(out, static_cast<std::uint32_t>(entries.size()));
  // The directory takes 6 bytes plus 16 per entry. With two entries of 100 and 50 bytes, the data
  // starts at 38 and 138.
  std::size_t offset = 6 + 16 * entries.size();
  std::string data;
  for (const IconEntry& entry : entries) {
    // One byte holds a side, and the format reads 0 as 256.
    out += static_cast<char>(entry.width);
    out += static_cast<char>(entry.height);
    out += '\0';
    out += '\0';
    put16(out, 1);
    put16(out, entry.bits);
    put32(out, static_cast<std::uint32_t>(entry.data.size()));
    put32(out, static_cast<std::uint32_t>(offset));
    offset += entry.data.size();
    data += entry.data;
  }
  return out + data;
}

// Throws when libwebp cannot decode the bytes. The pixels are copied into the image, so the
// library's buffer can be released before returning.
Image read_webp(const std::string& bytes) {
  Image image;
  int width = 0;
  int height = 0;
  std::uint8_t* pixels = WebPDecodeRGBA(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                        bytes.size(), &width, &height);
  if (pixels == nullptr) throw std::runtime_error("not a WebP");
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height);
  image.rgba.assign(pixels, pixels + std::size_t(width) * height * 4);
  WebPFree(pixels);
  return image;
}

}  // namespace pictures
