/*
 * Takes encoded bitmaps through decoding, scaling and WebP encoding and compares sides and pixels
 * with known pictures. Sources come from the `pictures` helpers, so the expected colours are known
 * exactly, and results are decoded again before they are checked. Most tests call `thumbnail`;
 * those about a single stage call `decode`, `decode_ico` or `unpremultiply` directly, so that a
 * refusal cannot come from a later rule such as the one on proportions or blank pictures.
 */
#include "monthly/icons/thumbnail.h"

#include <gtest/gtest.h>

#include <string>

#include "monthly/icons/decoders.h"
#include "monthly/icons/pictures.h"

namespace {

using monthly::icons::thumbnail;
using pictures::Rgba;

struct Sides {
  std::uint32_t width;
  std::uint32_t height;
};

TEST(Thumbnail, FitsWithinTheSquareKeepingProportions) {
  struct Case {
    Sides source;
    std::optional<Sides> expected;
  };
  // The longer side becomes 96, by enlarging if need be: 16 x 24 gives 64 x 96. The other side is
  // rounded, as 129 * 96 / 192 = 64.5 gives 65. Refused are sides under 16 or over 2,048 and
  // proportions beyond 3 to 2: 144 x 96 is exactly 1.5 and passes, while 145 x 96 and 16 x 25 do
  // not.
  const Case cases[] = {
      {{120, 90}, Sides{96, 72}},    {{192, 129}, Sides{96, 65}},  {{16, 24}, Sides{64, 96}},
      {{16, 25}, std::nullopt},      {{16, 16}, Sides{96, 96}},    {{15, 15}, std::nullopt},
      {{144, 96}, Sides{96, 64}},    {{145, 96}, std::nullopt},    {{96, 96}, Sides{96, 96}},
      {{2048, 2048}, Sides{96, 96}}, {{2049, 2000}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.source.width) + "x" + std::to_string(c.source.height));
    const auto out = thumbnail(pictures::png(pictures::quadrants(c.source.width, c.source.height)));
    // An assertion, because the lines below read `expected` whenever there is output.
    ASSERT_EQ(out.has_value(), c.expected.has_value());
    if (!out) continue;
    const auto image = pictures::read_webp(*out);
    EXPECT_EQ(image.width, c.expected->width);
    EXPECT_EQ(image.height, c.expected->height);
  }
}

TEST(Thumbnail, ResizeKeepsColoursAndWeighsThemByAlpha) {
  // The left half is opaque red, the right half transparent green: no green may bleed in.
  auto image = pictures::solid(192, 192, {0, 255, 0, 0});
  // Columns 0 to 95 become red. Halving the picture puts the edge between columns 47 and 48 of the
  // thumbnail.
  for (std::uint32_t y = 0; y < 192; ++y) {
    for (std::uint32_t x = 0; x < 96; ++x) pictures::set(image, x, y, {255, 0, 0, 255});
  }
  const auto out = thumbnail(pictures::png(image));
  ASSERT_TRUE(out);
  const auto small = pictures::read_webp(*out);
  for (std::uint32_t x = 0; x < 96; ++x) {
    const Rgba p = pictures::pixel(small, x, 40);
    // The colour of a fully transparent pixel means nothing, so it is not compared. Every other
    // pixel has to be pure red, however faint; averaging without weighing by alpha would mix green
    // into the ones at the edge.
    if (p[3] == 0) continue;
    EXPECT_EQ(p[0], 255) << x;
    EXPECT_EQ(p[1], 0) << x;
  }
  EXPECT_EQ(pictures::pixel(small, 10, 10), (Rgba{255, 0, 0, 255}));
  // Column 90 lies far from the edge and stays clear. Column 48 stands for source columns 96 and
  // 97, both transparent, so its partial alpha can come only from red columns further left.
  EXPECT_EQ(pictures::pixel(small, 90, 10)[3], 0);
  // The edge is blended over the widened support, not cut.
  EXPECT_GT(pictures::pixel(small, 48, 10)[3], 0);
  EXPECT_LT(pictures::pixel(small, 48, 10)[3], 255);
}

// Each decoder's variants, judged by the colours they give back.
TEST(Thumbnail, DecodesEveryVariant) {
  const auto quads = pictures::quadrants(32, 32);
  // The transparent quarter is for the formats that can carry alpha; those without it are given
  // `quads`.
  auto holes = pictures::quadrants(32, 32);
  for (std::uint32_t y = 0; y < 16; ++y) {
    for (std::uint32_t x = 0; x < 16; ++x) pictures::set(holes, x, y, {0, 0, 0, 0});
  }
  // The lower half is partly transparent, so the gray alpha variant has to give back both the
  // value 200 and the alpha 128 unchanged.
  auto grays = pictures::solid(32, 32, {40, 40, 40, 255});
  for (std::uint32_t y = 16; y < 32; ++y) {
    for (std::uint32_t x = 0; x < 32; ++x) pictures::set(grays, x, y, {200, 200, 200, 128});
  }
  struct Case {
    std::string name;
    std::string bytes;
    const pictures::Image* expected;
    int tolerance;
  };
  using pictures::JpegKind;
  using pictures::PngKind;
  // Lossless formats have to match exactly, while the lossy ones may differ by 24 in each colour.
  // No expected picture means that only the sides are checked, as for the gray PNG, whose source
  // has alpha that the format does not keep. The animation is judged by its first frame, and the
  // icon with two entries by the 32 x 32 one although the smaller comes first.
  const std::vector<Case> cases = {
      {"png gray", pictures::png(grays, PngKind::gray), nullptr, 0},
      {"png gray alpha", pictures::png(grays, PngKind::gray_alpha), &grays, 0},
      {"png rgb", pictures::png(quads, PngKind::rgb), &quads, 0},
      {"png rgba", pictures::png(holes, PngKind::rgba), &holes, 0},
      {"png palette", pictures::png(holes, PngKind::palette), &holes, 0},
      {"png 16 bits", pictures::png(quads, PngKind::rgba16), &quads, 0},
      {"jpeg", pictures::jpeg(quads), &quads, 24},
      {"jpeg progressive", pictures::jpeg(quads, JpegKind::progressive), &quads, 24},
      {"jpeg cmyk", pictures::jpeg(quads, JpegKind::cmyk), &quads, 24},
      {"webp lossless", pictures::webp(holes, true), &holes, 0},
      {"webp lossy", pictures::webp(quads, false), &quads, 24},
      {"webp animation", pictures::webp_animation(quads, pictures::solid(32, 32, {9, 9, 9, 255})),
       &quads, 0},
      {"bmp 1 bit", pictures::bmp(pictures::solid(32, 32, {255, 0, 0, 255}), 1), nullptr, 0},
      {"bmp 4 bits", pictures::bmp(quads, 4), &quads, 0},
      {"bmp 8 bits", pictures::bmp(quads, 8), &quads, 0},
      {"bmp 16 bits", pictures::bmp(quads, 16), &quads, 0},
      {"bmp 24 bits", pictures::bmp(quads, 24), &quads, 0},
      {"bmp 24 bits top down", pictures::bmp(quads, 24, true), &quads, 0},
      {"bmp 32 bits", pictures::bmp(holes, 32), &holes, 0},
      {"bmp rle8", pictures::bmp_rle(quads, false), &quads, 0},
      {"bmp rle4", pictures::bmp_rle(quads, true), &quads, 0},
      {"ico png", pictures::ico({{32, 32, 32, pictures::png(holes)}}), &holes, 0},
      {"ico 32 bits", pictures::ico({{32, 32, 32, pictures::icon_dib(holes, 32)}}), &holes, 0},
      {"ico 8 bits and mask", pictures::ico({{32, 32, 8, pictures::icon_dib(holes, 8)}}), &holes,
       0},
      {"ico largest entry",
       pictures::ico({{16, 16, 32, pictures::icon_dib(pictures::solid(16, 16, {1, 2, 3, 255}), 32)},
                      {32, 32, 32, pictures::icon_dib(holes, 32)}}),
       &holes, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = monthly::icons::decode(c.bytes);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 32u);
    ASSERT_EQ(image->height, 32u);
    if (c.expected != nullptr) {
      // The middle of each quadrant, away from lossy edges.
      for (std::uint32_t y : {8u, 24u}) {
        for (std::uint32_t x : {8u, 24u}) {
          const Rgba want = pictures::pixel(*c.expected, x, y);
          const Rgba got = pictures::pixel(*image, x, y);
          // Alpha is compared exactly even for lossy formats, since those cases are opaque
          // throughout.
          EXPECT_EQ(got[3], want[3]) << x << "," << y;
          // Encoders and masks may leave any colour under a transparent pixel.
          if (want[3] == 0) continue;
          for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], c.tolerance) << x << "," << y;
        }
      }
    }
    // The variants with a second colour also make a thumbnail.
    if (c.name != "bmp 1 bit") {
      EXPECT_TRUE(thumbnail(c.bytes));
    }
  }
}

TEST(Thumbnail, RefusesBrokenAndOversizedFiles) {
  const auto quads = pictures::quadrants(64, 64);
  const std::string files[] = {pictures::png(quads),
                               pictures::jpeg(quads),
                               pictures::jpeg(quads, pictures::JpegKind::progressive),
                               pictures::webp(quads, true),
                               pictures::webp(quads, false),
                               pictures::bmp(quads, 24),
                               pictures::bmp_rle(quads, false),
                               pictures::ico({{64, 64, 32, pictures::icon_dib(quads, 32)}})};
  for (const auto& file : files) {
    // The whole file has to work first. Otherwise the refusals below could have another cause than
    // the missing bytes.
    ASSERT_TRUE(thumbnail(file));
    // The cuts fall in the middle of the data, shortly before the end, inside the leading header,
    // and at nothing at all. The cut of 20 bytes is the strict one: almost the whole picture is
    // there, and a decoder that fills up the missing rest would let it through.
    for (std::size_t keep : {file.size() / 2, file.size() - 20, std::size_t{12}, std::size_t{0}}) {
      EXPECT_FALSE(thumbnail(file.substr(0, keep))) << keep << " of " << file.size();
    }
  }
  // Sides over 2,048 in each format's header are refused before any pixel is made.
  const auto tall = pictures::quadrants(16, 2049);
  // `decode` is called here because `thumbnail` would also refuse 16 x 2049 for its proportions,
  // which would hide a missing limit on the sides.
  EXPECT_FALSE(monthly::icons::decode(pictures::png(tall)));
  EXPECT_FALSE(monthly::icons::decode(pictures::jpeg(tall)));
  EXPECT_FALSE(monthly::icons::decode(pictures::webp(tall, true)));
  EXPECT_FALSE(monthly::icons::decode(pictures::bmp(tall, 24)));
  // Unknown formats and text.
  EXPECT_FALSE(thumbnail("GIF89a\x01\x00\x01\x00"));
  // Input without a byte, or with blanks alone, is neither a known bitmap nor a drawing and has to
  // end in a refusal.
  EXPECT_FALSE(thumbnail(""));
  EXPECT_FALSE(thumbnail(" \n\t"));
}

TEST(Thumbnail, RefusesALyingIconDirectory) {
  const auto holes = pictures::quadrants(32, 32);
  // The bytes changed below follow from the ICO layout: a header of 6 bytes, with the number of
  // entries at 4, then one entry of 16 bytes. In the file that puts the width at 6, the height at
  // 7, the data size at 14 to 17 and the offset at 18 to 21, lowest byte first. The DIB follows at
  // 22.
  const std::string good = pictures::ico({{32, 32, 32, pictures::icon_dib(holes, 32)}});
  ASSERT_TRUE(monthly::icons::decode_ico(good));

  std::string past_end = good;
  // Byte 17 is the highest of the size, so 1 there adds 16,777,216 to it.
  past_end[17] = '\x01';  // entry size past the end of the file
  EXPECT_FALSE(monthly::icons::decode_ico(past_end));

  std::string far_offset = good;
  // Again the highest byte: the offset becomes more than 268 million.
  far_offset[21] = '\x10';  // offset far past the end
  EXPECT_FALSE(monthly::icons::decode_ico(far_offset));

  std::string many = good;
  many[4] = '\xff';  // 255 entries do not fit in the file
  EXPECT_FALSE(monthly::icons::decode_ico(many));

  // The directory claims 16 x 16; the picture's own header says 32 x 32 and wins.
  std::string small_claim = good;
  small_claim[6] = small_claim[7] = '\x10';
  const auto image = monthly::icons::decode_ico(small_claim);
  ASSERT_TRUE(image);
  // The width comes from the DIB, so the directory's statement may serve to choose an entry but
  // not to size the picture.
  EXPECT_EQ(image->width, 32u);

  // A DIB whose header claims more rows than the entry holds.
  std::string short_rows = good;
  // 6 + 16 skips the directory, and the height stands 8 bytes into the DIB header. An icon's DIB
  // states twice its rows to count the mask, so 64 stood here for 32 rows. With 128 the header
  // asks for twice the pixels that follow.
  short_rows[6 + 16 + 8] = '\x80';  // height 128 = 64 rows doubled
  EXPECT_FALSE(monthly::icons::decode_ico(short_rows));
}

TEST(Thumbnail, RefusesBlankPictures) {
  // At 96 x 96 no scaling takes place, so the alpha values 16 and 17 reach the check as they were
  // set.
  auto faint = pictures::solid(96, 96, {0, 0, 0, 0});
  for (std::uint32_t x = 0; x < 96; ++x) pictures::set(faint, x, 50, {255, 0, 0, 16});
  auto visible = pictures::solid(96, 96, {0, 0, 0, 0});
  pictures::set(visible, 40, 40, {255, 0, 0, 17});
  struct Case {
    std::string name;
    pictures::Image image;
    bool accepted;
  };
  // Pixels with alpha up to 16 count as invisible, and a picture needs a visible difference. One
  // pixel at 17 on a clear ground is enough, while an opaque picture of one colour is not.
  const Case cases[] = {
      {"transparent", pictures::solid(64, 64, {0, 0, 0, 0}), false},
      {"one colour", pictures::solid(64, 64, {12, 34, 56, 255}), false},
      {"differences at alpha 16 only", faint, false},
      {"one pixel at alpha 17", visible, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(thumbnail(pictures::png(c.image)).has_value(), c.accepted) << c.name;
  }
  const auto out = thumbnail(pictures::png(visible));
  ASSERT_TRUE(out);
  // The faint pixel comes back unchanged, so neither the resizing nor the WebP encoding alters
  // colour or alpha here.
  EXPECT_EQ(pictures::pixel(pictures::read_webp(*out), 40, 40), (Rgba{255, 0, 0, 17}));
}

TEST(Thumbnail, UnpremultipliesTheRenderersPixels) {
  struct Case {
    Rgba premultiplied;
    Rgba plain;
  };
  // Each colour is multiplied by 255, divided by alpha and rounded: 30 * 255 / 60 = 127.5 gives
  // 128. The 90 exceeds its alpha of 60 and would give 382, so it is held at 255. Alpha 0 gives
  // clear black without a division.
  const Case cases[] = {
      {{30, 60, 90, 60}, {128, 255, 255, 60}},
      {{64, 0, 0, 128}, {128, 0, 0, 128}},
      {{10, 20, 30, 255}, {10, 20, 30, 255}},
      {{10, 20, 30, 0}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint32_t> argb(96 * 96, 0);
    // A pixel is one 32-bit word with alpha in the top byte, then red, green and blue. The casts
    // come before the shifts because a byte would otherwise be promoted to a signed int, and an
    // alpha of 128 or more would reach its sign bit. Index 5 is the sixth pixel of the first row,
    // read back below as 5, 0.
    argb[5] = std::uint32_t{c.premultiplied[3]} << 24 | std::uint32_t{c.premultiplied[0]} << 16 |
              std::uint32_t{c.premultiplied[1]} << 8 | c.premultiplied[2];
    const auto image = monthly::icons::unpremultiply(argb);
    ASSERT_EQ(image.width, 96u);
    EXPECT_EQ(pictures::pixel(image, 5, 0), c.plain);
  }
}

}  // namespace
