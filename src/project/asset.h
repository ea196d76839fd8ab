#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/strict.h"
#include "net/endpoints.h"
#include "runtime/result.h"

// One downloadable file of a release, as the code host lists it.
struct Asset {
  std::string name;                   // the file name; a download is saved under it
  std::uint64_t size = 0;             // bytes
  std::optional<std::string> digest;  // the published digest text, unchecked; none when not given
  std::string browser_download_url;   // the code host's download address

  // Reads one asset from an object with the keys "name", "size", "digest" and
  // "browser_download_url" (others are skipped), or from an array of those four values in this
  // order. The error text is for programmers.
  static Result<Asset> from_value(const json::Value& value);

  // The same file through the download mirror: only for an address on the code host's web
  // origin and a digest that `release::valid_digest` accepts, and only when a mirror is set.
  std::optional<std::string> mirror_url(const Endpoints& endpoints) const;

  // {"name", "size", "digest", "mirror"} in this order; a missing digest or mirror is null.
  json::Ordered to_json(const Endpoints& endpoints) const;

  bool operator==(const Asset&) const = default;
};

namespace release {

// A JSON integer from 0 to 2^63-1, the sizes a file can have (the library stores them as
// signed 64-bit integers); none for a larger, negative, fractional or non-numeric value.
std::optional<std::uint64_t> byte_count(const json::Value& value);

// Reads an array of assets; the first element that does not read fails the whole list.
Result<std::vector<Asset>> read_assets(const json::Value& value);

// Reads an array of assets straight from JSON text, with the same rules; a field of an asset
// that is given twice is refused.
Result<std::vector<Asset>> read_assets_text(std::string_view text);

}  // namespace release
