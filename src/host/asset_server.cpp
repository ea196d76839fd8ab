/*
 * Turns a request address into an answer from the embedded interface files. The address is reduced
 * to a table key, a short list of candidate keys is tried in order, and the first entry that
 * decompresses supplies the body, media type and, for pages, the security policy. No state is kept
 * between requests.
 */
#include "host/asset_server.h"

#include <array>

#include "host/policy.h"
#include "text/lossy.h"

namespace host {
namespace {

// Returns -1 for a character that is not a hexadecimal digit.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A "%" without two hexadecimal digits after it is copied as it stands: "%41" becomes "A",
    // while "%4" and "%zz" stay unchanged.
    if (text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 &&
        hex_value(text[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

std::string request_key(std::string_view uri) {
  // Query and fragment are cut before decoding, so an encoded "%3F" or "%23" stays part of the
  // path.
  uri = uri.substr(0, uri.find_first_of("?#"));
  const std::size_t scheme_end = uri.find("://");
  if (scheme_end != std::string_view::npos) {
    const std::size_t path_start = uri.find('/', scheme_end + 3);
    uri = path_start == std::string_view::npos ? std::string_view() : uri.substr(path_start);
  }
  if (!uri.empty() && uri.back() == '/') uri.remove_suffix(1);
  // Decoding can yield bytes that are not UTF-8, so the repair has to follow it.
  std::string path = text::lossy_utf8(percent_decode(uri));
  if (path.empty()) return "/index.html";
  // One leading slash is removed and one put back if none is left, so "a" becomes "/a" and "//a"
  // also becomes "/a".
  if (path.front() == '/') path.erase(0, 1);
  if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
  return path;
}

std::string media_type(std::string_view key, std::string_view content) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 5> by_extension{{
      {".css", "text/css"},
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".svg", "image/svg+xml"},
  }};
  for (const auto& [extension, type] : by_extension) {
    if (ends_with(key, extension)) return std::string(type);
  }
  // A RIFF container names its format in bytes 8 to 11, so at least 12 bytes are needed.
  if (content.size() >= 12 && content.substr(0, 4) == "RIFF" && content.substr(8, 4) == "WEBP")
    return "image/webp";
  if (content.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
  if (content.starts_with("\xFF\xD8\xFF")) return "image/jpeg";
  if (content.starts_with("GIF87a") || content.starts_with("GIF89a")) return "image/gif";
  return "application/octet-stream";
}

std::optional<AssetAnswer> serve_asset(const AssetTable& table, std::string_view uri,
                                       std::string_view stored) {
  const std::string key = request_key(uri);
  // For "/about" the order is "/about", "/about.html", "/about/index.html", "/index.html". An
  // unknown address therefore gets the index page rather than an error.
  const std::array<std::string, 4> candidates{key, key + ".html", key + "/index.html",
                                              "/index.html"};
  for (const std::string& candidate : candidates) {
    std::optional<std::string> body = table.get(candidate);
    if (!body) continue;
    AssetAnswer answer{candidate, std::move(*body), "", std::nullopt};
    // Type and policy follow the candidate that matched, not the requested key, so a missing
    // "/x.js" answered by the index page is sent as HTML.
    answer.media_type = media_type(candidate, answer.body);
    if (ends_with(candidate, ".html")) {
      const std::vector<std::string_view> hashes = table.hashes_for(candidate);
      answer.policy = compose_policy(stored, hashes);
    }
    return answer;
  }
  return std::nullopt;
}

}  // namespace host
