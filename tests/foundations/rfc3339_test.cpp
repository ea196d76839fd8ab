/*
 * Checks the conversion of RFC 3339 date-times to whole seconds since 1970, through one table of
 * accepted and refused texts.
 */
#include "text/rfc3339.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

TEST(Rfc3339, ReadsTheMomentWithItsOffset) {
  struct Case {
    std::string text;
    // An optional is needed because -1 is a real result, one second before 1970.
    std::optional<std::int64_t> seconds;
  };
  constexpr std::int64_t moment = 1797522544;  // 2026-12-17T15:49:04Z
  // Offsets are subtracted: 23:49:04 at +08:00 and 10:19:04 at -05:30 both give 15:49:04 UTC.
  // Fractions are cut off, so .999 does not round up. Among the refused texts, "+026" guards
  // against a sign read as part of the year, and the full-width 4 is not an ASCII digit.
  const Case cases[] = {
      {"2026-12-17T15:49:04Z", moment},
      {"2026-12-17t15:49:04z", moment},
      {"2026-12-17T23:49:04.999+08:00", moment},
      {"2026-12-17T15:49:04.5Z", moment},
      {"2026-12-17T10:19:04-05:30", moment},
      {"1970-01-01T00:00:00Z", 0},
      {"1969-12-31T23:59:59Z", -1},
      {"2024-02-29T00:00:00Z", 1709164800},
      {"2016-12-31T23:59:60Z", 1483228800},  // a leap second counts as the next one
      // Not date-times with an offset.
      {"2026-12-17", std::nullopt},
      {"2026-12-17T15:49:04", std::nullopt},
      {"2026-12-17T15:49:04.Z", std::nullopt},
      {"2026-12-17 15:49:04Z", std::nullopt},
      {"2026-12-17T15:49:04+0800", std::nullopt},
      {"2026-12-17T15:49:04+08", std::nullopt},
      {"2026-12-17T15:49:04+24:00", std::nullopt},
      {"2026-12-17T15:49:04Z ", std::nullopt},
      {" 2026-12-17T15:49:04Z", std::nullopt},
      {"2026-13-17T15:49:04Z", std::nullopt},
      {"2025-02-29T00:00:00Z", std::nullopt},
      {"2026-04-31T00:00:00Z", std::nullopt},
      {"2026-12-17T24:00:00Z", std::nullopt},
      {"2026-12-17T15:60:00Z", std::nullopt},
      {"2026-12-17T15:49:61Z", std::nullopt},
      {"+026-12-17T15:49:04Z", std::nullopt},
      {"2026-12-17T15:49:0４Z", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text::rfc3339_seconds(c.text), c.seconds) << c.text;
  }
}

}  // namespace
