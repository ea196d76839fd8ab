/*
 * Decides which repository names the storage accepts, by looking them up in the current catalog
 * and in `projects`. `require` wants a valid name that the catalog lists, and `require_directory`
 * tries `projects` before it. `require_known` first tries `require_external`, which accepts only
 * names that neither source lists.
 */
#include <algorithm>

#include "store/names.h"
#include "store/storage.h"
#include "text/unicode.h"

namespace {

constexpr std::string_view not_listed = "目录中没有该项目";

// True when some catalog application's `fullName` is a text that `same` accepts.
template <class Same>
bool catalog_has(const Catalog& catalog, Same same) {
  for (const auto& app : catalog.apps) {
    if (!app.is_object()) continue;
    const auto found = app.find("fullName");
    if (found == app.end() || !found->is_string()) continue;
    if (same(found->template get_ref<const std::string&>())) return true;
  }
  return false;
}

}  // namespace

namespace store {

bool is_project(const Storage& storage, std::string_view repo) {
  return storage.projects->contains(repo);
}

}  // namespace store

Status Storage::require(std::string_view repo) const {
  // The match is exact: with `Owner/App` in the catalog, `owner/app` fails here.
  if (store::valid_repo(repo) &&
      catalog_has(catalog(), [&](const std::string& name) { return name == repo; })) {
    return {};
  }
  return fail(std::string(not_listed));
}

Status Storage::require_directory(std::string_view repo) const {
  if (store::is_project(*this, repo)) return {};
  return require(repo);
}

Status Storage::require_external(std::string_view repo) const {
  if (auto valid = repository::validate(repo); !valid) return valid;
  // Ignores ASCII case, unlike `require`: `owner/app` counts as listed when only `Owner/App` is
  // there.
  if (catalog_has(catalog(),
                  [&](const std::string& name) { return text::ascii_iequal(name, repo); }) ||
      std::any_of(projects->begin(), projects->end(),
                  [&](const std::string& name) { return text::ascii_iequal(name, repo); })) {
    return fail("该项目已收录，请从应用目录打开详情");
  }
  return {};
}

Status Storage::require_known(std::string_view repo,
                              const std::optional<std::string>& digest) const {
  // A refusal by `require_external` is dropped, so the checks below decide and supply the error
  // text.
  if (digest && release::valid_digest(*digest) && require_external(repo)) return {};
  if (store::is_project(*this, repo)) return {};
  return require(repo);
}
