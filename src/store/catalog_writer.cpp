#include <string>
#include <string_view>

#include "store/catalog.h"

namespace catalog {

std::string_view word(Platform platform) {
  return platform == Platform::Windows ? "windows" : "macos";
}

}  // namespace catalog

// Written piece by piece so the apps, already held with sorted keys, are not copied.
Result<std::string> Catalog::to_json() const {
  try {
    std::string out = "{\"generatedAt\":";
    out += json::write(json::Value(generated_at));
    out += ",\"apps\":[";
    for (std::size_t i = 0; i < apps.size(); ++i) {
      if (i > 0) out += ',';
      out += json::write(apps[i]);
    }
    out += "],\"platforms\":{";
    bool first = true;
    for (const auto& [repo, list] : platforms) {
      if (!first) out += ',';
      first = false;
      out += json::write(json::Value(repo));
      out += ":[";
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ',';
        out += '"';
        out += catalog::word(list[i]);
        out += '"';
      }
      out += ']';
    }
    out += "}}";
    return out;
  } catch (const json::Value::exception& e) {
    return fail(e.what());
  }
}
