/*
 * Converts a `Catalog` to compact JSON and back. `to_json` joins the outer frame by hand and
 * leaves values to the JSON writer, while `from_json` accepts exactly that frame. A new platform
 * needs both its own text in `word` and a branch in `from_json`, or written catalogs cannot be
 * read back.
 */
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
      // Repository names go through the writer for escaping; the fixed platform words below need
      // none and are quoted directly.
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
    // The partly built text is discarded, so callers get a whole document or an error.
    return fail(e.what());
  }
}

Result<Catalog> Catalog::from_json(std::string_view text) {
  const auto refused = [] { return fail("目录格式无效"); };
  auto read = json::parse(text);
  if (!read || !read->is_object() || read->size() != 3) return refused();
  // With three keys but a wrong name among them, `[]` yields null for the missing one, and the
  // type tests below refuse it.
  json::Value& generated_at = (*read)["generatedAt"];
  json::Value& apps = (*read)["apps"];
  const json::Value& platforms = (*read)["platforms"];
  if (!generated_at.is_string() || !apps.is_array() || !platforms.is_object()) return refused();
  // This local does not hide the namespace in `catalog::Platform`, since lookup before `::`
  // ignores variables.
  Catalog catalog;
  catalog.generated_at = std::move(generated_at.get_ref<std::string&>());
  catalog.apps.reserve(apps.size());
  for (json::Value& app : apps) catalog.apps.push_back(std::move(app));
  for (const auto& [repo, list] : platforms.items()) {
    if (!list.is_array()) return refused();
    // Creates the key even when the list is empty, so a repository without platforms survives the
    // round trip.
    std::vector<catalog::Platform>& kept = catalog.platforms[repo];
    for (const json::Value& word : list) {
      if (word == "windows") {
        kept.push_back(catalog::Platform::Windows);
      } else if (word == "macos") {
        kept.push_back(catalog::Platform::Macos);
      } else {
        return refused();
      }
    }
  }
  return catalog;
}
