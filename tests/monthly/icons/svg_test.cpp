/*
 * Feeds SVG text to the thumbnail maker and looks at what is drawn. Drawings are put together from
 * a shared opening tag and a red square, with the piece under test added inside or in front, and
 * accepted ones are decoded again to read their pixels. The tests cover placement on the square
 * canvas, refusal by text, size and proportions, and references to other pictures, which must be
 * left out or cause the drawing to be refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "monthly/icons/pictures.h"
#include "monthly/icons/thumbnail.h"
#include "text/base64.h"

namespace {

using monthly::icons::thumbnail;
using pictures::Rgba;

// The prefix `s` is bound to the SVG namespace, so `<s:image>` is the same element as `<image>`
// while its text does not contain "<image". The cases use this to get past the text check and
// reach the handling of parsed elements.
const std::string svg_open =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:s="http://www.w3.org/2000/svg" )"
    R"(xmlns:xlink="http://www.w3.org/1999/xlink" width="64" height="64" viewBox="0 0 64 64">)";

// A red square in the middle of the drawing, with `extra` inside the root element.
std::string drawing(const std::string& extra, const std::string& before = "") {
  // The drawing is 64 units wide and the thumbnail 96 pixels, a factor of 1.5, so the square
  // covers pixels 24 to 71 and the middle one at 48, 48 is red. `extra` comes after the square and
  // would be painted over it. `before` stands ahead of the root element, where a doctype or a
  // processing instruction belongs.
  return before + svg_open + R"(<rect x="16" y="16" width="32" height="32" fill="#ff0000"/>)" +
         extra + "</svg>";
}

// The picture that a hostile reference would bring in: all green.
std::string green_png_address() {
  // Carried inside the address itself, so a renderer could show it without any network.
  return "data:image/png;base64," +
         text::base64(pictures::png(pictures::solid(64, 64, {0, 255, 0, 255})));
}

std::string green_svg_address() {
  // The id lets a reference name the rectangle with "#g", as `use`, `fill` and `mask` do.
  const std::string green = R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                            R"(<rect id="g" width="64" height="64" fill="#00ff00"/></svg>)";
  return "data:image/svg+xml;base64," + text::base64(green);
}

bool shows_green(const pictures::Image& image) {
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    // The wide thresholds also catch green that was blended or shifted in colour, and the alpha
    // test passes over invisible pixels.
    if (image.rgba[i + 1] > 128 && image.rgba[i] < 128 && image.rgba[i + 3] > 0) return true;
  }
  return false;
}

TEST(SvgThumbnail, DrawsCentredAtItsOwnProportions) {
  const auto wide = thumbnail(R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200">)"
                              R"(<rect width="300" height="200" fill="#0000ff"/>)"
                              R"(<rect width="150" height="200" fill="#ff0000"/></svg>)");
  ASSERT_TRUE(wide);
  const auto image = pictures::read_webp(*wide);
  ASSERT_EQ(image.width, 96u);
  ASSERT_EQ(image.height, 96u);
  // 300 x 200 shrinks by 96 / 300 to 96 x 64, which leaves (96 - 64) / 2 = 16 empty rows above and
  // below. Row 15 is therefore clear, rows 16 and 79 are the first and last drawn, and row 80 is
  // clear again. The canvas stays 96 x 96, while bitmaps get a thumbnail cut to their own
  // proportions.
  EXPECT_EQ(pictures::pixel(image, 48, 15)[3], 0);
  EXPECT_EQ(pictures::pixel(image, 20, 16), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(pictures::pixel(image, 70, 79), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(pictures::pixel(image, 48, 80)[3], 0);

  // Sized by the viewBox alone.
  EXPECT_TRUE(thumbnail(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
                        R"(<circle cx="5" cy="5" r="4" fill="#123456"/></svg>)"));
}

TEST(SvgThumbnail, RefusesByTheTextAndTheSize) {
  const std::string square = drawing("");
  struct Case {
    std::string name;
    std::string text;
    bool accepted;
  };
  // The comment marks take 7 bytes, so the padded drawings are exactly 262,144 and 262,145 bytes
  // long. The search for forbidden tags works on the raw text and minds letter case: "<script" is
  // refused even within a comment, while `<SCRIPT>` and `<s:script>` are accepted. The drawing
  // with text alone is refused because nothing visible comes out of it. The `~` in some raw
  // strings is needed where the SVG itself contains a bracket followed by a quote.
  const Case cases[] = {
      {"plain", square, true},
      {"leading blanks", "\n  \t" + square, true},
      {"byte-order mark", "\xef\xbb\xbf" + square, false},
      {"not UTF-8", drawing("<!-- \xff -->"), false},
      {"at the size limit", drawing("<!--" + std::string(262'144 - square.size() - 7, 'x') + "-->"),
       true},
      {"one byte over", drawing("<!--" + std::string(262'145 - square.size() - 7, 'x') + "-->"),
       false},
      {"script in a comment", drawing("<!-- <script -->"), false},
      {"entity", drawing("", R"(<!DOCTYPE svg [<!ENTITY a "b">]>)"), false},
      {"filter", drawing("<filter/>"), false},
      {"image", drawing("<image/>"), false},
      {"foreign object", drawing("<foreignObject/>"), false},
      {"upper-case script", drawing("<SCRIPT>alert(1)</SCRIPT>"), true},
      {"prefixed script", drawing("<s:script>alert(1)</s:script>"), true},
      {"doctype without entities", drawing("", R"(<!DOCTYPE svg [<!ATTLIST svg a CDATA "b">]>)"),
       true},
      {"ratio 1.5",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="200">)"
       R"(<rect width="9" height="9"/></svg>)",
       true},
      {"ratio over 1.5",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="301" height="200">)"
       R"(<rect width="9" height="9"/></svg>)",
       false},
      {"zero size",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="0">)"
       R"(<rect width="9" height="9"/></svg>)",
       false},
      {"no size", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="9" height="9"/></svg>)",
       false},
      {"not XML", "<svg><rect></svg>", false},
      {"undeclared entity", drawing("&nope;"), false},
      {"text only",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
       R"(<text x="0" y="40" font-size="40" fill="#000">Aa</text></svg>)",
       false},
      {"backslash in a namespaced attribute",
       drawing(R"(<rect xmlns:t="urn:t" t:note="a\b" width="4" height="4"/>)"), true},
      {"backslash in style", drawing(R"(<rect style="fill:\72 ed" width="4" height="4"/>)"), false},
      {"url aimed inside", drawing(R"~(<rect fill="url( '#p')" width="4" height="4"/>)~"), true},
  };
  for (const auto& c : cases) {
    // The name is printed because the texts are long; two of them run to a quarter of a megabyte.
    EXPECT_EQ(thumbnail(c.text).has_value(), c.accepted) << c.name;
  }
}

// Every way the renderer would fetch a picture: each is removed and the rest still draws, or
// the whole drawing is refused. The green picture never shows.
TEST(SvgThumbnail, NeverShowsAReferencedPicture) {
  const std::string png = green_png_address();
  const std::string svg = green_svg_address();
  struct Case {
    std::string name;
    std::string text;
    bool drawn;
  };
  // `drawn` is true where the reference is dropped and the red remains, and false where the
  // drawing is refused, as with outside addresses in style sheets and attributes. In the pieces
  // ending in `url()"` the bracket and quote close the raw string, so the SVG reads `url(`
  // followed directly by the address.
  const Case cases[] = {
      {"prefixed image", drawing(R"(<s:image href=")" + png + R"(" width="64" height="64"/>)"),
       true},
      {"prefixed image by xlink",
       drawing(R"(<s:image xlink:href=")" + png + R"(" width="64" height="64"/>)"), true},
      {"prefixed filter with feImage",
       drawing(R"(<s:filter id="f"><s:feImage href=")" + png +
               R"~("/></s:filter><rect width="64" height="64" fill="#ff0000" filter="url(#f)"/>)~"),
       true},
      {"use of an outside drawing",
       drawing(R"(<use href=")" + svg + R"(#g"/><use xlink:href=")" + svg + R"(#g"/>)"), true},
      {"XInclude",
       drawing(R"(<xi:include xmlns:xi="http://www.w3.org/2001/XInclude" parse="xml" href=")" +
               svg + R"("/>)"),
       true},
      {"style sheet instruction",
       drawing(
           "",
           R"(<?xml-stylesheet type="text/css" href="data:text/css,rect%7Bfill:%2300ff00%7D"?>)"),
       true},
      {"pattern of an outside picture",
       drawing(
           R"(<pattern id="p" width="64" height="64"><s:image href=")" + png +
           R"~(" width="64" height="64"/></pattern><rect width="64" height="64" fill="url(#p)"/>)~"),
       true},
      {"style import", drawing("<style>@import url(\"" + svg + "\");</style>"), false},
      {"style import in capitals", drawing("<style>@IMPORT 'x.css';</style>"), false},
      {"style url", drawing("<style>rect { fill: url(" + svg + "#g) }</style>"), false},
      {"style url in capitals", drawing("<style>rect { fill: URL(" + svg + "#g) }</style>"), false},
      {"style escape", drawing(R"(<style>rect { fill: \000023 }</style>)"), false},
      {"style in character data",
       drawing("<style><![CDATA[rect { fill: url(" + svg + "#g) }]]></style>"), false},
      {"attribute url", drawing(R"(<rect width="64" height="64" fill="url()" + svg + R"~(#g)"/>)~"),
       false},
      {"style attribute url",
       drawing(R"(<rect width="64" height="64" style="fill:url(')" + svg + R"~(#g')"/>)~"), false},
      {"mask of an outside drawing",
       drawing(R"(<rect width="64" height="64" fill="#00ff00" mask="url()" + svg + R"~(#g)"/>)~"),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto out = thumbnail(c.text);
    EXPECT_EQ(out.has_value(), c.drawn);
    // A refused drawing has no pixels to look at.
    if (!out) continue;
    const auto image = pictures::read_webp(*out);
    EXPECT_FALSE(shows_green(image));
    // Missing green alone would also be true of an empty canvas. The red middle shows that the
    // rest of the drawing survived.
    EXPECT_EQ(pictures::pixel(image, 48, 48), (Rgba{255, 0, 0, 255}));
  }
}

}  // namespace
