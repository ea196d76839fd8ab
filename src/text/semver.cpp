/*
 * Turns version text into a Version and orders two of them. parse peels the text from the right:
 * the build part first, then the pre-release part, and what is left must be three numbers. Both
 * steps lean on split, which keeps empty pieces so that stray dots are refused. compare_pre relies
 * on the forms parse lets through, above all on numeric identifiers having no leading zeros.
 */
#include "text/semver.h"

#include <charconv>
#include <vector>

namespace semver {
namespace {

bool digits_only(std::string_view part) {
  if (part.empty()) return false;
  for (const char c : part)
    if (c < '0' || c > '9') return false;
  return true;
}

// A decimal number of 64 bits, "0" or without a leading zero.
std::optional<std::uint64_t> number(std::string_view part) {
  if (!digits_only(part) || (part.size() > 1 && part[0] == '0')) return std::nullopt;
  std::uint64_t value = 0;
  // from_chars reports a value past 64 bits as an error, so 18446744073709551616 is refused rather
  // than wrapped.
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
  return value;
}

// Gives one piece more than there are separators: "a..b" yields "a", "" and "b", and an empty text
// yields one empty piece. The pieces point into the caller's text.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

bool identifier(std::string_view part) {
  if (part.empty()) return false;
  for (const char c : part) {
    const bool allowed =
        (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!allowed) return false;
  }
  return true;
}

bool identifiers(std::string_view text, bool pre) {
  for (const std::string_view part : split(text, '.')) {
    if (!identifier(part)) return false;
    if (pre && digits_only(part) && part.size() > 1 && part[0] == '0') return false;
  }
  return true;
}

std::strong_ordering compare_pre(std::string_view a, std::string_view b) {
  // A version without a pre-release part is the greater one.
  if (a.empty() || b.empty()) return b.size() <=> a.size();
  const auto left = split(a, '.');
  const auto right = split(b, '.');
  for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
    const bool ln = digits_only(left[i]);
    const bool rn = digits_only(right[i]);
    std::strong_ordering order = std::strong_ordering::equal;
    if (ln && rn) {
      // Without leading zeros the longer number is the larger, so "9" sorts before "10", and
      // numbers too long for 64 bits still compare.
      order = left[i].size() <=> right[i].size();
      if (order == 0) order = left[i] <=> right[i];
    } else if (ln != rn) {
      order = ln ? std::strong_ordering::less : std::strong_ordering::greater;
    } else {
      order = left[i] <=> right[i];
    }
    if (order != 0) return order;
  }
  // With equal leading identifiers the shorter list is less: "alpha" sorts before "alpha.1".
  return left.size() <=> right.size();
}

}  // namespace

std::string Version::core() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

std::optional<Version> parse(std::string_view text) {
  Version version;
  // The build part goes first because it may hold "-": in "1.0.0+a-b" the search for "-" would
  // otherwise find a pre-release part.
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    const std::string_view build = text.substr(plus + 1);
    if (!identifiers(build, false)) return std::nullopt;
    version.build = std::string(build);
    text = text.substr(0, plus);
  }
  if (const std::size_t minus = text.find('-'); minus != std::string_view::npos) {
    const std::string_view pre = text.substr(minus + 1);
    // "1.0.0-" fails here, since its one empty piece is no identifier; an empty pre in a parsed
    // version therefore means there was none.
    if (!identifiers(pre, true)) return std::nullopt;
    version.pre = std::string(pre);
    text = text.substr(0, minus);
  }
  const auto parts = split(text, '.');
  if (parts.size() != 3) return std::nullopt;
  const auto major = number(parts[0]);
  const auto minor = number(parts[1]);
  const auto patch = number(parts[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::strong_ordering compare(const Version& a, const Version& b) {
  if (const auto order = a.major <=> b.major; order != 0) return order;
  if (const auto order = a.minor <=> b.minor; order != 0) return order;
  if (const auto order = a.patch <=> b.patch; order != 0) return order;
  return compare_pre(a.pre, b.pre);
}

}  // namespace semver
