#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/strict.h"
#include "runtime/result.h"

namespace catalog {

enum class Platform { Windows, Macos };

}  // namespace catalog

// The software catalog: when it was produced, its applications as dynamic JSON objects in
// catalog order, and the computed map of platforms with a known download per repository.
struct Catalog {
  std::string generated_at;
  std::vector<json::Value> apps;
  std::map<std::string, std::vector<catalog::Platform>> platforms;
};

namespace catalog {

// The five data texts the working catalog is assembled from. The program passes the
// built-in ones (`builtin()`); tests pass small fixtures of the same forms.
struct Builtin {
  std::string_view main;       // the main catalog text
  std::string_view windows;    // the catalog of Windows-only downloads
  std::string_view github;     // curated list of projects
  std::string_view practical;  // curated list of practical applications
  std::string_view projects;   // the project index: repository to category tags
};

// The catalog the library opens with: the built-in main catalog parsed for macOS, or the
// stored catalog text when it parses and is not older, then built into the working catalog.
// `stored` is the stored catalog text, or nothing when none could be read.
Result<Catalog> load(const Builtin& builtin, std::optional<std::string_view> stored);

}  // namespace catalog
