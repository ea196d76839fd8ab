/*
 * Pins down the strict JSON reader and writer: which texts are refused, what an error text may
 * contain, how numbers are told apart, and how key order and UTF-8 survive writing. json::parse
 * and json::parse_ordered are held to the same table of accepted and refused texts. They differ in
 * the order of keys: the first yields them sorted, the second as they stood in the document.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "json/strict.h"

namespace {

struct Case {
  std::string text;
  bool accepted;
};

TEST(StrictJson, RefusesWhatALenientReaderWouldTake) {
  // Nesting is accepted up to 128 levels, and the 129th is refused.
  const std::string deep_ok = std::string(128, '[') + std::string(128, ']');
  const std::string too_deep = std::string(129, '[') + std::string(129, ']');
  // A repeated key counts within one object only: "k" twice in the same object fails, while "k" in
  // sibling objects or in separate array elements passes. In the byte cases, 0xC3 needs a
  // continuation byte and 0x28 is not one, whereas E4 B8 AD is a complete character.
  const Case cases[] = {
      {R"({"a":1,"b":2})", true},
      {R"({"a":1,"a":2})", false},
      {R"({"a":{"k":1},"b":{"k":2}})", true},
      {R"({"a":{"k":1,"k":1}})", false},
      {R"([{"k":1},{"k":1}])", true},
      {R"({"a":1} x)", false},
      {R"({"a":1}{})", false},
      {"  {\"a\":1}\n ", true},
      {deep_ok, true},
      {too_deep, false},
      {"\"\xC3\x28\"", false},
      {"\"\xE4\xB8\xAD\"", true},
      {"", false},
      {"[1,]", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(json::parse(c.text).ok(), c.accepted) << c.text.substr(0, 40);
    EXPECT_EQ(json::parse_ordered(c.text).ok(), c.accepted) << c.text.substr(0, 40);
  }
}

TEST(StrictJson, RefusesALeadingByteOrderMark) {
  EXPECT_FALSE(json::parse("\xEF\xBB\xBF{\"a\":1}").ok());
  EXPECT_FALSE(json::parse_ordered("\xEF\xBB\xBF[]").ok());
  EXPECT_TRUE(json::parse("[\"\xEF\xBB\xBF\"]").ok());  // inside a string it is a character
}

// Error texts are written into JSON answers: they never carry the input's own bytes.
TEST(StrictJson, ErrorTextsQuoteNoInput) {
  // The texts fail in different ways, such as bad bytes in a value, a key or a bare word, a
  // repeated key, trailing text and an unclosed string. "secret" serves as the marker to look for
  // in the message.
  const std::string cases[] = {
      "{\"a\":\"\xFF\xFE\"}",        "[\"\xC3\x28\"]", "{\"\xE2\x82\":1}", "tru\xFF",
      "{\"secret\":1,\"secret\":2}", "[1,secret]",     "{\"a\":1} secret", "\"secret",
      "\xEF\xBB\xBF{\"secret\":1}",
  };
  for (const std::string& text : cases) {
    auto parsed = json::parse(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_FALSE(parsed.error().empty());
    EXPECT_EQ(parsed.error().find("secret"), std::string::npos) << parsed.error();
    // The cast matters where char is signed: 0xFF would be -1 there and would pass as below 0x80.
    for (const char byte : parsed.error())
      EXPECT_LT(static_cast<unsigned char>(byte), 0x80u) << parsed.error();
    EXPECT_NO_THROW((void)json::write(json::Value(parsed.error())));
  }
}

TEST(StrictJson, KeepsIntegerAndFloatTokensApart) {
  struct Token {
    std::string text;
    bool integer;
  };
  // The spelling decides, not the value: 1e2 equals 100 but is no integer token.
  // 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit number, and still counts as an
  // integer.
  const Token tokens[] = {{"1", true},    {"-2", true},   {"0", true},
                          {"1.0", false}, {"1e2", false}, {"18446744073709551615", true}};
  for (const auto& t : tokens) {
    auto value = json::parse(t.text);
    ASSERT_TRUE(value.ok()) << t.text;
    EXPECT_EQ(json::is_integer(*value), t.integer) << t.text;
  }
}

TEST(StrictJson, OrderedReaderKeepsDocumentOrderAndWriterKeepsUtf8) {
  auto value = json::parse_ordered(R"({"z":1,"a":"中文","m":[true,null]})");
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(json::write(*value), R"({"z":1,"a":"中文","m":[true,null]})");
  auto sorted = json::parse(R"({"z":1,"a":2})");
  ASSERT_TRUE(sorted.ok());
  EXPECT_EQ(json::write_indented(*sorted), "{\n  \"a\": 2,\n  \"z\": 1\n}");
}

TEST(StrictJson, NumbersIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // The text is copied because a later setlocale call may overwrite the string behind the returned
  // pointer.
  const std::string saved = previous ? previous : "C";
  // German writes a decimal comma, so a reader that followed the locale would misread 1.5. The
  // fallback applies where that locale is not installed.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C.UTF-8");
  auto value = json::parse("[1.5,2]");
  ASSERT_TRUE(value.ok());
  EXPECT_EQ(json::write(*value), "[1.5,2]");
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
