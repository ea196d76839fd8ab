/*
 * Turns a README document into the JSON object the interface receives. Both public forms go
 * through one writer, so the members they share cannot drift apart.
 */
#include "project/readme_document.h"

namespace {

void write_fields(const ReadmeDocument& document, json::Ordered& out) {
  out["text"] = document.text;
  out["path"] = document.path;
  out["stale"] = document.stale;
  out["truncated"] = document.truncated;
  out["revision"] = document.revision;
  json::Ordered translations = json::Ordered::object();
  for (const auto& [key, text] : document.translations) translations[key] = text;
  out["translations"] = std::move(translations);
}

}  // namespace

json::Ordered ReadmeDocument::to_json() const {
  json::Ordered out = json::Ordered::object();
  write_fields(*this, out);
  return out;
}

json::Ordered ReadmeDocument::to_json(std::string_view key) const {
  json::Ordered out = json::Ordered::object();
  // Members come out in the order they are assigned, so the key has to be set before the shared
  // fields.
  out["translationKey"] = std::string(key);
  write_fields(*this, out);
  return out;
}
