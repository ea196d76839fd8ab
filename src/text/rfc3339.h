#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace text {

// Reads an RFC 3339 date-time such as "2026-12-17T15:49:04Z" or "2026-12-17T23:49:04.25+08:00":
// a full date, "T", a time with an optional fraction of at least one digit, and an offset,
// which is required ("Z" or "+hh:mm" / "-hh:mm"). "T" and "Z" may be written in lower case, as
// the RFC allows; a second of 60 (a leap second) is accepted and counts as the next second.
// Answers the moment in whole Unix seconds (UTC, the fraction dropped), or nothing when the
// text is not such a date-time.
std::optional<std::int64_t> rfc3339_seconds(std::string_view text);

}  // namespace text
