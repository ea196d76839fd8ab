#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "json/strict.h"
#include "runtime/result.h"

namespace update {

// The version this program runs.
inline constexpr std::string_view running_version = "0.6.0";
// The user agent of the update and model-hub clients.
inline constexpr std::string_view client_agent = "Tavelo/0.6.0";

// The smallest and largest update package accepted, in bytes.
inline constexpr std::uint64_t smallest_package = 1024;
inline constexpr std::uint64_t largest_package = 268'435'456;
// The most bytes of release notes kept.
inline constexpr std::size_t notes_limit = 8192;

// One self-update release: the version, this Mac's target word, the package's file name, size
// and SHA-256 (64 lower-case hexadecimal digits), its publication time and short notes.
struct Manifest {
  std::string version;
  std::string target;
  std::string file;
  std::uint64_t size = 0;
  std::string sha256;
  std::string published_at;
  std::string notes;

  bool operator==(const Manifest&) const = default;

  // {"version", "target", "file", "size", "sha256", "publishedAt", "notes"} in this order.
  json::Ordered to_json() const;

  // Proves every field for this Mac's target word; "魔搭更新清单无效，请稍后重新检查"
  // otherwise.
  Status validate(std::string_view target_word) const;

  // Compares the version with the running one; "魔搭更新清单无效，请稍后重新检查" when either
  // does not parse.
  Result<struct UpdateStatus> check(std::string_view running, std::string_view source) const;
};

// The answer of an update check: where it came from ("github"), whether the release is newer
// than the running version, and the release either way.
struct UpdateStatus {
  std::string source;
  bool available = false;
  Manifest release;

  // {"source", "available", "release"} in this order.
  json::Ordered to_json() const;
};

// The target word of this Mac: "macos-arm64" for "ARM64", else "macos-x64".
std::string_view target_word(std::string_view architecture);

// "Tavelo-{version}-{target}.dmg" for the two target words; any other word is refused with
// "魔搭更新清单无效，请稍后重新检查".
Result<std::string> manifest_for(std::string_view version, std::string_view target);

}  // namespace update
