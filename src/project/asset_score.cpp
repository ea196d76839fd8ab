/*
 * Scores a release file for macOS from its name, size and address alone. `score` runs the general
 * checks first (size, name, address, excluded words), then hands the lowered name and its
 * extension to `score_mac`, which adds a package base of 1 to 3 to an architecture bonus of 0, 10
 * or 20. The first failed check ends the scoring without a value, and nothing is kept between
 * calls.
 */
#include "project/asset_choice.h"
#include "project/name_text.h"
#include "text/unicode.h"

namespace release {
namespace {

using name_text::contains_any;

constexpr std::uint64_t max_size = 17179869184;  // 16 GiB
constexpr std::size_t max_name_bytes = 165;

bool allowed_name_byte(char c) {
  const bool letter_or_digit =
      (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return letter_or_digit || c == ' ' || c == '(' || c == ')' || c == '+' || c == '-' || c == '.' ||
         c == '_';
}

// Names that Windows reserves for devices, which no file may take.
bool device_name(std::string_view lowered) {
  // The part before the first dot decides, so "con.dmg" and "com1.tar.zip" are both reserved while
  // "com10.zip" is not.
  const std::string_view base = lowered.substr(0, lowered.find('.'));
  if (base == "con" || base == "prn" || base == "aux" || base == "nul") return true;
  return base.size() == 4 && (base.starts_with("com") || base.starts_with("lpt")) &&
         base[3] >= '0' && base[3] <= '9';
}

// The few escapes the code host writes in a file's address.
std::string decode_file_segment(std::string_view segment) {
  // A "%" left over after these replacements makes the later comparison fail, because `score` has
  // already limited the name to bytes without "%".
  std::string decoded(segment);
  name_text::replace_all(decoded, "%2B", "+");
  name_text::replace_all(decoded, "%2b", "+");
  name_text::replace_all(decoded, "%20", " ");
  name_text::replace_all(decoded, "%28", "(");
  name_text::replace_all(decoded, "%29", ")");
  return decoded;
}

// The address is the repository's download folder, a plain tag segment and the file itself.
bool address_names_file(const Endpoints& endpoints, const Asset& asset, std::string_view repo) {
  const std::string prefix = download_prefix(endpoints, repo);
  const std::string_view address = asset.browser_download_url;
  if (address.size() < prefix.size() ||
      !text::ascii_iequal(address.substr(0, prefix.size()), prefix)) {
    return false;
  }
  const std::string_view rest = address.substr(prefix.size());
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos) return false;
  const std::string_view tag = rest.substr(0, slash);
  // A tag such as "..", "%2e%2e" or "v1?x" would make the address resolve to something other than
  // a file in that tag's folder.
  if (tag.empty() || tag == "." || tag == ".." || contains_any(tag, {"?", "#", "\\"}) ||
      text::ascii_lower(tag).find("%2e") != std::string::npos) {
    return false;
  }
  // The tag ends at the first slash and an allowed name cannot hold one, so a deeper path never
  // matches.
  return decode_file_segment(rest.substr(slash + 1)) == asset.name;
}

}  // namespace

std::string download_prefix(const Endpoints& endpoints, std::string_view repo) {
  return endpoints.github_web + "/" + std::string(repo) + "/releases/download/";
}

std::optional<std::uint8_t> score(const Endpoints& endpoints, const Asset& asset,
                                  std::string_view repo, std::string_view arch) {
  if (asset.size < 1 || asset.size > max_size) return std::nullopt;
  if (asset.name.size() > max_name_bytes) return std::nullopt;
  const std::string lowered = text::ascii_lower(asset.name);
  if (lowered.starts_with('.')) return std::nullopt;
  for (char c : lowered) {
    if (!allowed_name_byte(c)) return std::nullopt;
  }
  if (device_name(lowered)) return std::nullopt;
  if (!address_names_file(endpoints, asset, repo)) return std::nullopt;
  if (contains_any(lowered, {"linux", "android", "freebsd", "symbols", "-debug", "pdb.",
                             "checksums", "-source", "-src.", "uninstall", "preinstallkit",
                             ".blockmap", ".nupkg", ".sig."})) {
    return std::nullopt;
  }
  const auto dot = lowered.rfind('.');
  if (dot == std::string::npos) return std::nullopt;
  return score_mac(lowered, std::string_view(lowered).substr(dot + 1), arch);
}

std::optional<std::uint8_t> score_mac(std::string_view lowered, std::string_view extension,
                                      std::string_view arch) {
  // Whole runs are compared, so "darwin" does not count as "win".
  if (has_word(lowered, {"win", "ios", "ipad", "i386", "i686", "dsym", "win32", "win64", "armv7",
                         "debug", "source", "windows", "symbols"})) {
    return std::nullopt;
  }
  std::uint8_t base;
  if (extension == "dmg") {
    base = 3;
  } else if (extension == "pkg") {
    base = 2;
  } else if (extension == "zip" &&
             (has_word(lowered, {"darwin", "mac", "osx"}) || contains_any(lowered, {"macos"}) ||
              lowered.ends_with(".app.zip"))) {
    base = 1;
  } else {
    return std::nullopt;
  }
  const bool arm =
      has_word(lowered, {"arm", "arm64", "arm64e", "aarch64", "silicon", "applesilicon"});
  const bool intel = has_word(lowered, {"amd64", "intel", "x8664", "x64"}) ||
                     contains_any(lowered, {"x86_64", "x86-64", "x86.64", "macos-64"});
  // The name "x86_64" also yields the run "x86", but it sets `intel` and passes; "x86" without
  // such a sign is rejected.
  if (has_word(lowered, {"x86"}) && !intel) return std::nullopt;
  std::uint8_t bonus;
  if (has_word(lowered, {"universal", "universal2"})) {
    bonus = 10;
  } else if (arm == intel) {
    // Both kinds named means the file serves either processor (10); neither named leaves the
    // processor open (0).
    bonus = arm ? 10 : 0;
  } else if (arm == (arch == "ARM64")) {
    // Just one kind is named here, and any `arch` other than "ARM64" counts as Intel. The bonus
    // outweighs the package base: on "ARM64", "app-mac-arm64.zip" gets 1 + 20 = 21, ahead of
    // "app-universal.dmg" with 3 + 10 = 13.
    bonus = 20;
  } else {
    return std::nullopt;
  }
  return static_cast<std::uint8_t>(base + bonus);
}

}  // namespace release
