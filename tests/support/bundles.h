#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

// The XML text of a property list whose root dictionary holds the entries, each value written
// as given (for example "<string>1.2</string>" or "<integer>3</integer>").
std::string info_plist(const std::vector<std::pair<std::string, std::string>>& entries);

// The same property list in the binary encoding.
std::string binary_plist(const std::string& xml);

// A bundle folder "<name>.app" in `folder` whose "Contents/Info.plist" holds `plist`; answers
// the bundle's path.
std::filesystem::path write_bundle(const std::filesystem::path& folder, const std::string& name,
                                   const std::string& plist);

// A bundle that states `version` as its "CFBundleShortVersionString".
std::filesystem::path write_app(const std::filesystem::path& folder, const std::string& name,
                                const std::string& version);

}  // namespace testkit
