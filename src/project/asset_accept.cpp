/*
 * Decides whether a release file is a macOS installer that suits the given processor. Cheap checks
 * on address, digest and name length come first; the name is then lowered, its processor spellings
 * are folded, and it is matched against lists of unwanted terms. Substring lists catch a term
 * anywhere in the name, while word lists need a whole token, so "lib" refuses "app-lib.dmg" but
 * not "calibre.dmg". A name with no processor hint passes the processor checks.
 */
#include "project/asset_choice.h"
#include "project/name_text.h"
#include "store/names.h"
#include "text/unicode.h"

namespace release {
namespace {

using name_text::contains_any;

// Counted in bytes, not characters: 55 characters of three UTF-8 bytes each reach the limit, which
// is itself allowed.
constexpr std::size_t max_name_bytes = 165;

// The address continues, right after the prefix's length, with this release's tag folder.
bool in_tag_folder(std::string_view address, std::size_t prefix_size, std::string_view tag_folder) {
  if (address.size() < prefix_size) return false;
  // A byte of the form 10xxxxxx continues a UTF-8 character, so the prefix length would cut that
  // character in half and cannot be a real boundary.
  if (prefix_size < address.size() &&
      (static_cast<unsigned char>(address[prefix_size]) & 0xC0) == 0x80) {
    return false;
  }
  return address.substr(prefix_size).starts_with(tag_folder);
}

// The lowered name with the usual spellings of the two processors folded together.
std::string normalised_name(std::string_view name) {
  // Lowering comes first because the spellings below are matched in lower case.
  std::string normal = text::ascii_lower(name);
  for (auto spelling : {"x86_64", "x86-64", "x86.64", "x8664"}) {
    name_text::replace_all(normal, spelling, "x64");
  }
  name_text::replace_all(normal, "arm-64", "arm64");
  name_text::replace_all(normal, "arm_64", "arm64");
  return normal;
}

// A name that mentions both processors, such as "app-arm64-x64.dmg", is refused for either one.
// `arch` is compared exactly, and any value other than "ARM64" and "x64" rules nothing out.
bool built_for_other_processor(std::string_view normal, std::string_view stem,
                               std::string_view arch) {
  if (arch == "ARM64") {
    return contains_any(normal, {"x64", "amd64", "win64", "win-64", "windows-64", "windows64"}) ||
           has_word(stem, {"intel", "64bit"});
  }
  if (arch == "x64") {
    return contains_any(normal, {"arm64", "aarch64"}) ||
           has_word(stem, {"m1", "m2", "m3", "m4", "arm", "silicon", "applesilicon"});
  }
  return false;
}

}  // namespace

bool accepts(std::string_view prefix, std::string_view tag_folder, std::string_view arch,
             const Asset& asset) {
  if (!in_tag_folder(asset.browser_download_url, prefix.size(), tag_folder)) return false;
  if (!asset.digest || !valid_digest(*asset.digest)) return false;
  if (asset.name.size() > max_name_bytes) return false;
  const std::string normal = normalised_name(asset.name);
  const auto dot = normal.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string_view stem = std::string_view(normal).substr(0, dot);
  const std::string_view extension = std::string_view(normal).substr(dot + 1);
  if (contains_any(normal, {"source", "debug", "symbol", "checksum", "firmware", "riscv", "armv",
                            "arm32", "ppc", "mips", "sdk", "library", "armhf", "ia64", "s390",
                            "powerpc", "portable", "updater"})) {
    return false;
  }
  // Only the stem is searched, so the file's own "dmg" or "pkg" ending does not refuse it, whereas
  // "app.zip.dmg" is refused for the inner "zip".
  if (has_word(stem, {"src",     "pdb",    "dsym",   "fw",     "lib", "libs", "dll",  "devel",
                      "headers", "static", "sha256", "sha512", "md5", "ios",  "ipad", "tar",
                      "zip",     "7z",     "rar",    "dmg",    "exe", "msi",  "pkg",  "cli"})) {
    return false;
  }
  if (built_for_other_processor(normal, stem, arch)) return false;
  // Searching for "x86" works only after folding: "app-x86_64.dmg" has become "app-x64.dmg" by now
  // and is not mistaken for a 32-bit build.
  if (contains_any(normal, {"win32", "win-32", "x86", "ia32", "windows-32", "windows32"}) ||
      has_word(stem, {"386", "i386", "i586", "i686", "32bit", "x32"})) {
    return false;
  }
  return (extension == "dmg" || extension == "pkg") &&
         !contains_any(normal, {"windows", "win32", "win64"});
}

}  // namespace release
