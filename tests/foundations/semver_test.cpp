/*
 * Checks the reading of version texts and the precedence between versions. Reading is strict and
 * yields nothing for malformed text, while comparing works on versions already read.
 */
#include "text/semver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Semver, ReadsStrictly) {
  struct Case {
    std::string text;
    bool valid;
    std::string core;
  };
  // core() leaves out the pre-release and build parts. Each number may go up to 2^64 - 1, and one
  // more is refused. The leading-zero rule covers purely numeric pre-release identifiers, so "-01"
  // fails while "-0a" passes.
  const Case cases[] = {
      {"0.6.0", true, "0.6.0"},
      {"1.2.3-beta.1", true, "1.2.3"},
      {"1.2.3+build.7", true, "1.2.3"},
      {"1.2.3-rc.1+exp.sha.5114f85", true, "1.2.3"},
      {"18446744073709551615.0.0", true, "18446744073709551615.0.0"},
      {"18446744073709551616.0.0", false, ""},  // past 64 bits
      {"01.0.0", false, ""},
      {"1.00.0", false, ""},
      {"1.0", false, ""},
      {"1.0.0.0", false, ""},
      {"v1.0.0", false, ""},
      {" 1.0.0", false, ""},
      {"1.0.0-", false, ""},
      {"1.0.0+", false, ""},
      {"1.0.0-01", false, ""},  // a numeric pre-release identifier with a leading zero
      {"1.0.0-0a", true, "1.0.0"},
      {"1.0.0-a..b", false, ""},
      {"1.0.0-a_b", false, ""},
      {"1.0.0+001", true, "1.0.0"},  // build identifiers may start with zeros
      {"", false, ""},
      {"-1.0.0", false, ""},
  };
  for (const Case& c : cases) {
    const auto version = semver::parse(c.text);
    EXPECT_EQ(version.has_value(), c.valid) << c.text;
    if (version) {
      EXPECT_EQ(version->core(), c.core) << c.text;
    }
  }
}

TEST(Semver, OrdersByNumbersThenPreRelease) {
  // Both results are dereferenced unchecked, so the texts compared below must be valid versions.
  const auto order = [](const char* a, const char* b) {
    return semver::compare(*semver::parse(a), *semver::parse(b));
  };
  // Numbers compare by value: 10 is above 6, although "10" sorts before "6" as text.
  EXPECT_TRUE(order("0.10.0", "0.6.0") > 0);
  EXPECT_TRUE(order("0.6.0", "0.6.0") == 0);
  EXPECT_TRUE(order("0.6.1", "0.6.0") > 0);
  EXPECT_TRUE(order("0.5.10", "0.6.0") < 0);
  EXPECT_TRUE(order("1.0.0-beta", "1.0.0") < 0);
  // Numeric identifiers also compare by value (2 below 10). When all earlier identifiers are equal
  // the shorter list is lower, a numeric identifier is below an alphabetic one, and build parts do
  // not count.
  EXPECT_TRUE(order("1.0.0-alpha.2", "1.0.0-alpha.10") < 0);
  EXPECT_TRUE(order("1.0.0-alpha", "1.0.0-alpha.1") < 0);
  EXPECT_TRUE(order("1.0.0-1", "1.0.0-alpha") < 0);
  EXPECT_TRUE(order("1.0.0+a", "1.0.0+b") == 0);
}

}  // namespace
