/*
 * Parses an RFC 3339 date-time by fixed positions up to the seconds, then an optional fraction and
 * the offset, and converts it to Unix seconds with its own calendar arithmetic. No time zone or
 * locale of the system is involved.
 */
#include "text/rfc3339.h"

#include <cstddef>

namespace text {
namespace {

// Reads `count` ASCII digits at `at`; -1 when the text is too short or a byte is no digit.
int digits(std::string_view text, std::size_t at, std::size_t count) {
  if (text.size() < at + count) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool is_leap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12, since it indexes the table.
int days_in_month(int year, int month) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return days[month - 1] + (month == 2 && is_leap(year) ? 1 : 0);
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian calendar).
std::int64_t days_from_civil(std::int64_t year, int month, int day) {
  // Years are counted from March, which puts the leap day at the end of the year; January and
  // February belong to the year before.
  year -= month <= 2 ? 1 : 0;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // falls in era -1.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t year_of_era = year - era * 400;
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  // An era of 400 years has 146097 days. For 1970-01-01 the year becomes 1969, era 4, year of era
  // 369 and day of year 306, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + day_of_era - 719468;
}

}  // namespace

std::optional<std::int64_t> rfc3339_seconds(std::string_view text) {
  // date-fullyear "-" date-month "-" date-mday "T" time-hour ":" time-minute ":" time-second
  if (text.size() < 20 || text[4] != '-' || text[7] != '-' ||
      (text[10] != 'T' && text[10] != 't') || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  // `digits` answers -1 for anything that is not a number, and the range checks below refuse it.
  const int year = digits(text, 0, 4);
  const int month = digits(text, 5, 2);
  const int day = digits(text, 8, 2);
  const int hour = digits(text, 11, 2);
  const int minute = digits(text, 14, 2);
  const int second = digits(text, 17, 2);
  // The day is compared with the month's length last, after the month is known to be in range.
  if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59 || second < 0 || second > 60 || day > days_in_month(year, month)) {
    return std::nullopt;
  }

  // The length check above leaves at least one character here, so reading it is within the text.
  std::size_t at = 19;
  if (text[at] == '.') {  // time-secfrac: "." and at least one digit
    const std::size_t first = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == first) return std::nullopt;
  }

  std::int64_t offset = 0;  // seconds east of UTC
  // Takes all the remaining text, so extra characters after the offset are refused.
  const std::string_view zone = text.substr(at);
  if (zone == "Z" || zone == "z") {
    offset = 0;
  } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
    const int offset_hour = digits(zone, 1, 2);
    const int offset_minute = digits(zone, 4, 2);
    if (offset_hour < 0 || offset_hour > 23 || offset_minute < 0 || offset_minute > 59) {
      return std::nullopt;
    }
    offset = (offset_hour * 60 + offset_minute) * 60;
    if (zone[0] == '-') offset = -offset;
  } else {
    return std::nullopt;
  }

  const std::int64_t local =
      days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
  // Local time east of UTC is ahead, so the offset is subtracted: 23:49:04+08:00 less 28800
  // seconds is 15:49:04 UTC.
  return local - offset;
}

}  // namespace text
