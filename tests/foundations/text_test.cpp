#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "text/lossy.h"
#include "text/unicode.h"

namespace {

TEST(Text, TrimRemovesUnicodeWhiteSpaceOnly) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"  abc  ", "abc"},
      {"\u3000中文\u3000", "中文"},        // ideographic space
      {"\u00A0a b\u2029", "a b"},          // no-break space, paragraph separator
      {"\u200Bx\u200B", "\u200Bx\u200B"},  // zero-width space is not White_Space
      {"\t\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(text::trim(c.in)), c.out) << c.in;
}

// One U+FFFD per maximal ill-formed subpart, as the WHATWG decoder writes it.
TEST(Text, LossyUtf8ReplacesEachMaximalIllFormedSubpart) {
  const struct {
    std::string bytes, text;
  } cases[] = {
      {"/Users/张三/Downloads/Tavelo", "/Users/张三/Downloads/Tavelo"},
      {"", ""},
      {"/a\xFF/b", "/a\uFFFD/b"},
      {"/a\xE4\xB8/b", "/a\uFFFD/b"},                    // a cut three-byte sequence: one
      {"\xE2\x82", "\uFFFD"},                            // cut at the end: one
      {"\xE2\x82\xAC\xE2\x82", "€\uFFFD"},               // a whole one, then a cut one
      {"\xF0\x9F\x98", "\uFFFD"},                        // a cut four-byte sequence: one
      {"\xF0\x9F\x98x", "\uFFFDx"},                      // the byte after the cut stays
      {"/a\xC0\xAF", "/a\uFFFD\uFFFD"},                  // an overlong form: each byte
      {"\xE0\x80\x80", "\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF5\x80", "\uFFFD\uFFFD"},                      // never a lead byte
      {"\x80\xBF", "\uFFFD\uFFFD"},                      // lone continuation bytes
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::lossy_utf8(c.bytes), c.text) << c.bytes;
  EXPECT_EQ(text::path_text(std::filesystem::path("/d\xE2\x82/x")), "/d\uFFFD/x");
}

TEST(Text, CountsScalarsAndUtf16Units) {
  EXPECT_EQ(text::scalar_count("a中😀"), 3u);
  EXPECT_EQ(text::utf16_length("a中😀"), 4u);
}

TEST(Text, ValidatesUtf8) {
  EXPECT_TRUE(text::valid_utf8("中文 ok"));
  EXPECT_FALSE(text::valid_utf8("\xC0\xAF"));          // overlong
  EXPECT_FALSE(text::valid_utf8("\xED\xA0\x80"));      // surrogate
  EXPECT_FALSE(text::valid_utf8("\xE4\xB8"));          // cut short
  EXPECT_FALSE(text::valid_utf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

TEST(Text, LowerCasesFully) {
  EXPECT_EQ(text::lower("ÀBC"), "àbc");
  EXPECT_EQ(text::lower("İ"), "i\u0307");
  EXPECT_EQ(text::ascii_lower("ÀBC"), "Àbc");
  EXPECT_TRUE(text::ascii_iequal("Owner/Repo", "owner/REPO"));
}

TEST(Text, ClassifiesCharacters) {
  EXPECT_TRUE(text::is_alphabetic(U'中'));
  EXPECT_FALSE(text::is_alphabetic(U'1'));
  EXPECT_TRUE(text::is_numeric(U'Ⅻ'));
  EXPECT_TRUE(text::is_numeric(U'½'));
  EXPECT_TRUE(text::is_control(U'\x7F'));
  EXPECT_FALSE(text::is_control(U'\u202E'));
}

TEST(Text, FormEncodesLikeABrowser) {
  EXPECT_EQ(text::form_encode("a b+c&d#e*-._~中"), "a+b%2Bc%26d%23e*-._%7E%E4%B8%AD");
}

}  // namespace
