/*
 * Moves the star chart between three shapes: the map held in memory, the JSON text of its cache
 * row, and the items of a repository-search answer. Loading parses the row strictly and saving
 * writes the same form back, while a merge changes entries only and leaves the times and the
 * warning to the caller. The wait after a limited answer is worked out from response headers and a
 * given time alone. Nothing here reads a clock or takes a lock.
 */
#include "monthly/charts.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "json/member.h"
#include "store/cache_rows.h"
#include "text/rfc3339.h"
#include "text/unicode.h"

namespace {

using Limits = std::numeric_limits<std::int64_t>;

// A JSON integer that fits a signed 64-bit value.
std::optional<std::int64_t> signed_integer(const json::Value& value) {
  // The unsigned form is tested first because is_number_integer() accepts it too, and
  // 9223372036854775808 would then come out negative. A number written as 5.0 is held as floating
  // point and gives nothing.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(Limits::max())) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) return value.get<std::int64_t>();
  return std::nullopt;
}

// A JSON integer that is not negative.
std::optional<std::uint64_t> count(const json::Value& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  }
  return std::nullopt;
}

Result<Stats> read_stats(const json::Value& value) {
  if (!value.is_object()) return fail("an entry is not an object");
  const json::Value* stars = json::member(value, "stars");
  const json::Value* pushed_at = json::member(value, "pushedAt");
  const json::Value* at = json::member(value, "at");
  // Each pointer is tested for null before it is followed, and once the three checks pass, the
  // optionals read in the return below hold a value. That "pushedAt" is a readable time is not
  // checked here; update() does that before it makes an entry.
  if (stars == nullptr || !count(*stars)) return fail("\"stars\" is not a count");
  if (pushed_at == nullptr || !pushed_at->is_string()) return fail("\"pushedAt\" is not text");
  if (at == nullptr || !signed_integer(*at)) return fail("\"at\" is not an integer");
  return Stats{*count(*stars), pushed_at->get<std::string>(), *signed_integer(*at)};
}

// A header value that is visible ASCII (tab and blank allowed) and whole a signed decimal
// number with an optional "+" or "-"; nothing otherwise, also on overflow.
std::optional<std::int64_t> header_number(std::string_view value) {
  for (const char c : value) {
    if (c != '\t' && (c < 0x20 || c > 0x7E)) return std::nullopt;
  }
  bool negative = false;
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  if (value.empty()) return std::nullopt;
  // Accumulated as a negative number, whose range holds the lowest value too.
  std::int64_t number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    const int digit = c - '0';
    // Tests ahead of the step whether number * 10 - digit would fall below the lowest value. The
    // division rounds toward zero: after -922337203685477580 the digit 8 still fits and gives
    // exactly the lowest value, the digit 9 is refused.
    if (number < (Limits::min() + digit) / 10) return std::nullopt;
    number = number * 10 - digit;
  }
  if (negative) return number;
  // The lowest value has no positive counterpart, so "9223372036854775808" is refused, while the
  // same digits after "-" were returned above.
  if (number == Limits::min()) return std::nullopt;
  return -number;
}

std::optional<std::int64_t> first_header_number(const net::Headers& headers,
                                                std::string_view name) {
  // The first header of that name decides; if its value is no number, later ones of the same name
  // are not tried.
  for (const net::Header& header : headers) {
    if (text::ascii_iequal(header.name, name)) return header_number(header.value);
  }
  return std::nullopt;
}

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  // Compared before adding, since signed overflow is undefined; a huge "retry-after" ends at the
  // highest time instead of wrapping into the past.
  if (b > 0 && a > Limits::max() - b) return Limits::max();
  if (b < 0 && a < Limits::min() - b) return Limits::min();
  return a + b;
}

}  // namespace

Charts Charts::cached(db::Connection& connection) {
  const auto payload = store::read_cache_row(connection, 2);
  if (!payload) return {};
  auto chart = charts::read(*payload);
  // A row that does not read counts as no chart: `checked` and `next` are then 0, so no cool-down
  // holds.
  if (!chart) return {};
  return std::move(*chart);
}

Status Charts::save(const Charts& chart, db::Connection& connection) {
  const std::string payload = json::write(charts::to_json(chart));
  return store::write_cache_row(connection, 2, payload);
}

void Charts::update(const json::Value& items, const std::vector<std::string>& batch,
                    std::int64_t at) {
  if (!items.is_array()) return;
  for (const json::Value& item : items) {
    if (!item.is_object()) continue;
    const json::Value* full_name = json::member(item, "full_name");
    const json::Value* stars = json::member(item, "stargazers_count");
    const json::Value* pushed_at = json::member(item, "pushed_at");
    if (full_name == nullptr || !full_name->is_string() || stars == nullptr || !count(*stars) ||
        pushed_at == nullptr || !pushed_at->is_string()) {
      continue;
    }
    std::string name = text::ascii_lower(full_name->get_ref<const std::string&>());
    if (std::find(batch.begin(), batch.end(), name) == batch.end()) continue;
    const std::string& pushed = pushed_at->get_ref<const std::string&>();
    // An unreadable time skips the item, so an older entry for the repository stays as it was.
    if (!text::rfc3339_seconds(pushed)) continue;
    entries[std::move(name)] = Stats{*count(*stars), pushed, at};
  }
}

namespace charts {

json::Ordered to_json(const Charts& chart) {
  json::Ordered entries = json::Ordered::object();
  for (const auto& [name, stats] : chart.entries) {
    json::Ordered entry = json::Ordered::object();
    entry["stars"] = stats.stars;
    entry["pushedAt"] = stats.pushed_at;
    entry["at"] = stats.at;
    entries[name] = std::move(entry);
  }
  json::Ordered out = json::Ordered::object();
  out["entries"] = std::move(entries);
  out["checked"] = chart.checked;
  out["next"] = chart.next;
  out["warning"] = chart.warning;
  return out;
}

Result<Charts> read(std::string_view text) {
  auto parsed = json::parse(text);
  if (!parsed) return std::move(parsed).take_error();
  const json::Value& root = *parsed;
  if (!root.is_object()) return fail("a chart is not an object");
  const json::Value* entries = json::member(root, "entries");
  const json::Value* checked = json::member(root, "checked");
  const json::Value* next = json::member(root, "next");
  const json::Value* warning = json::member(root, "warning");
  if (entries == nullptr || !entries->is_object()) return fail("\"entries\" is not an object");
  if (checked == nullptr || !signed_integer(*checked)) return fail("\"checked\" is no integer");
  if (next == nullptr || !signed_integer(*next)) return fail("\"next\" is not an integer");
  if (warning == nullptr || !warning->is_string()) return fail("\"warning\" is not text");

  Charts chart;
  // One bad entry fails the whole chart; a partly read one is never returned.
  for (const auto& [name, value] : entries->items()) {
    auto stats = read_stats(value);
    if (!stats) return std::move(stats).take_error();
    chart.entries.emplace(name, std::move(*stats));
  }
  chart.checked = *signed_integer(*checked);
  chart.next = *signed_integer(*next);
  chart.warning = warning->get<std::string>();
  return chart;
}

std::int64_t reset_at(const net::Headers& headers, std::int64_t now) {
  const auto reset = first_header_number(headers, "x-ratelimit-reset");
  const auto retry_after = first_header_number(headers, "retry-after");
  std::int64_t at = now;
  if (retry_after) at = saturating_add(now, *retry_after);
  at = std::max(at, reset.value_or(0));
  // With `now` 1000, a "retry-after" of 30 gives 1030 and a reset of 1200 raises that to 1200;
  // without the reset, this floor lifts 1030 to 1065. A negative "retry-after" is lifted the same
  // way.
  return std::max(at, saturating_add(now, 65));
}

}  // namespace charts
