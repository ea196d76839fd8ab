#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace semver {

// A semantic version read strictly: three decimal parts of 64 bits without leading zeros, an
// optional pre-release part after "-" and an optional build part after "+" (dot-separated
// identifiers of ASCII letters, digits and "-"; numeric pre-release identifiers without leading
// zeros).
struct Version {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre;    // empty when none
  std::string build;  // empty when none

  // "major.minor.patch", without pre-release or build part.
  std::string core() const;
};

// The version the whole text spells, or nothing.
std::optional<Version> parse(std::string_view text);

// Orders by major, minor and patch as numbers; a version with a pre-release part orders before
// the same version without one, and pre-release parts compare by their identifiers. The build
// part never takes part.
std::strong_ordering compare(const Version& a, const Version& b);

}  // namespace semver
