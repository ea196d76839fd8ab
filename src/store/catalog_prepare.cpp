/*
 * Works out the derived texts that a `Builtin` can carry. `windows_repositories` reads the
 * prepared list or falls back to the full Windows catalog, and `prepare` forces that fallback,
 * then runs `load` to get the working catalog as JSON.
 */
#include <string>
#include <utility>
#include <vector>

#include "json/member.h"
#include "store/catalog.h"

namespace catalog {

Result<std::vector<std::string>> windows_repositories(const Builtin& builtin) {
  std::vector<std::string> names;
  if (builtin.windows_names.empty()) {
    auto windows = parse(builtin.windows, Platform::Windows);
    if (!windows) return std::move(windows).take_error();
    names.reserve(windows->apps.size());
    // The pointer is not null here, because `parse` keeps only apps whose `fullName` is a text.
    for (const json::Value& app : windows->apps)
      names.push_back(*json::text_member(app, "fullName"));
    return names;
  }
  auto read = json::parse(builtin.windows_names);
  if (!read) return std::move(read).take_error();
  // The prepared list is checked for form only; its names are not validated as repositories again.
  if (!read->is_array()) return fail("目录格式无效");
  names.reserve(read->size());
  for (json::Value& name : *read) {
    if (!name.is_string()) return fail("目录格式无效");
    names.push_back(std::move(name.get_ref<std::string&>()));
  }
  return names;
}

Result<Prepared> prepare(const Builtin& texts) {
  // Clearing the prepared fields in a copy makes both results come from the source texts, not from
  // an earlier preparation.
  Builtin unprepared = texts;
  unprepared.windows_names = {};
  unprepared.working = {};
  auto names = windows_repositories(unprepared);
  if (!names) return std::move(names).take_error();
  auto working = load(unprepared, std::nullopt);
  if (!working) return std::move(working).take_error();
  auto text = working->to_json();
  if (!text) return std::move(text).take_error();
  json::Value list = json::Value::array();
  for (std::string& name : *names) list.push_back(std::move(name));
  return Prepared{.windows_names = json::write(list), .working = std::move(*text)};
}

}  // namespace catalog
