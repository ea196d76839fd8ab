#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/asset_table.h"

namespace host {

// The origin the interface is served from.
inline constexpr std::string_view app_origin = "tavelo://localhost";

// The lookup key of a request address: the path without query, fragment, one trailing "/"
// and the origin, percent-decoded (invalid UTF-8 becomes U+FFFD), as an absolute key;
// "/index.html" for the root.
std::string request_key(std::string_view uri);

// One answer of the application scheme.
struct AssetAnswer {
  std::string key;  // the entry that answered
  std::string body;
  std::string media_type;
  std::optional<std::string> policy;  // the Content-Security-Policy header, pages only
};

// Answers one request from the table: the exact key, then key + ".html", key + "/index.html",
// then the page; an entry that does not decompress counts as missing. Nothing only when even
// the page is missing or corrupt. Safe from any thread.
std::optional<AssetAnswer> serve_asset(const AssetTable& table, std::string_view uri,
                                       std::string_view stored);

// The media type of a file: by extension for pages, scripts, style sheets and SVG, otherwise
// from the content.
std::string media_type(std::string_view key, std::string_view content);

}  // namespace host
