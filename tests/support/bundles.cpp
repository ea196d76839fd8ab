/*
 * Builds property lists and minimal application bundles on disk for tests. write_app wraps a
 * version in a one-entry list from info_plist and passes it to write_bundle, which lays out the
 * folder; binary_plist converts such XML separately.
 */
#include "support/bundles.h"

#include <plist/plist.h>

#include <stdexcept>

#include "support/files.h"

namespace testkit {

// Keys and values are inserted unescaped, so a literal '&' or '<' must arrive already written as
// an entity.
std::string info_plist(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      "<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : entries) text += "  <key>" + key + "</key>\n  " + value + "\n";
  return text + "</dict>\n</plist>\n";
}

std::string binary_plist(const std::string& xml) {
  plist_t root = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
  if (root == nullptr) throw std::runtime_error("the XML property list does not parse");
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(root, &bytes, &length);
  // The tree is freed before the result is checked, so the failure path releases it too.
  plist_free(root);
  if (bytes == nullptr) throw std::runtime_error("the property list was not encoded");
  // The explicit length matters because binary lists contain zero bytes. The text is a copy, so
  // the library's buffer can then be freed.
  std::string out(bytes, length);
  plist_to_bin_free(bytes);
  return out;
}

std::filesystem::path write_bundle(const std::filesystem::path& folder, const std::string& name,
                                   const std::string& plist) {
  const std::filesystem::path bundle = folder / (name + ".app");
  std::filesystem::create_directories(bundle / "Contents");
  write_file(bundle / "Contents" / "Info.plist", plist);
  return bundle;
}

std::filesystem::path write_app(const std::filesystem::path& folder, const std::string& name,
                                const std::string& version) {
  return write_bundle(
      folder, name,
      info_plist({{"CFBundleShortVersionString", "<string>" + version + "</string>"}}));
}

}  // namespace testkit
