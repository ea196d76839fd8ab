/*
 * Checks how addresses are split into parts and how a redirect's location is resolved against the
 * current address. Both tests run tables of input and expected text; the parsing table goes
 * through describe(), which flattens a result into one string so that a single comparison covers
 * all parts and refusals alike.
 */
#include "net/url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An empty part leaves nothing between its bars, as the port does for "https|github.com||||...". A
// refusal has no bars, so it can't be mistaken for a parsed address.
std::string describe(const Result<net::Url>& url) {
  if (!url) return "invalid";
  return url->scheme + "|" + url->host + "|" + url->port + "|" + url->user + "|" + url->password +
         "|" + url->text;
}

TEST(Url, ParsesTheWayRedirectRulesReadIt) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Port 443 vanishes from both the port and the text, while 8443 stays in both. The host part is
  // lower-cased, but the text keeps the host as written. The last row passes its length, 21,
  // because a plain literal would end at the zero byte.
  const Case cases[] = {
      {"https://github.com/o/r", "https|github.com||||https://github.com/o/r"},
      {"HTTPS://GitHub.COM/o/r", "https|github.com||||https://GitHub.COM/o/r"},
      {"https://github.com:443/x", "https|github.com||||https://github.com/x"},
      {"https://github.com:8443/x", "https|github.com|8443|||https://github.com:8443/x"},
      {"https://user:pw@modelscope.cn/x",
       "https|modelscope.cn||user|pw|https://user:pw@modelscope.cn/x"},
      {"http://127.0.0.1:11434/api", "http|127.0.0.1|11434|||http://127.0.0.1:11434/api"},
      {"ftp://github.com/x", "ftp|github.com||||ftp://github.com/x"},
      {"github.com/o/r", "invalid"},
      {"/relative", "invalid"},
      {"", "invalid"},
      {std::string("https://github.com/\0x", 21), "invalid"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(net::Url::parse(c.text)), c.expected) << c.text;
}

TEST(Url, ResolvesLocationsAgainstTheCurrentAddress) {
  const Result<net::Url> base =
      net::Url::parse("https://github.com/o/r/releases/download/v1/a.zip");
  ASSERT_TRUE(base);
  struct Case {
    std::string reference;
    std::string expected;
  };
  const Case cases[] = {
      {"https://objects.githubusercontent.com/x?sig=1",
       "https://objects.githubusercontent.com/x?sig=1"},
      {"/elsewhere", "https://github.com/elsewhere"},
      {"b.zip", "https://github.com/o/r/releases/download/v1/b.zip"},
      {"//api.github.com/y", "https://api.github.com/y"},
      {"http://github.com/z", "http://github.com/z"},
  };
  for (const Case& c : cases) {
    const Result<net::Url> next = base->resolve(c.reference);
    ASSERT_TRUE(next) << c.reference;
    EXPECT_EQ(next->text, c.expected) << c.reference;
  }
}

}  // namespace
