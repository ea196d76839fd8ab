/*
 * Builds the answer in three steps: copies the names and the project index under the storage lock,
 * scans the Mac without it, then locks again for the history. Catalog names come first, and cask
 * repositories are appended to them. Since the lock is free during the scan, the history may be
 * newer than the names.
 */
#include "download/software_inventory.h"

#include <algorithm>

#include "download/macos_homebrew.h"
#include "store/lock.h"
#include "text/unicode.h"

namespace software {

json::Ordered SoftwareInventory::to_json() const {
  json::Ordered out = json::Ordered::object();
  json::Ordered found = json::Ordered::object();
  for (const auto& [repo, version] : versions) found[repo] = version;
  out["versions"] = std::move(found);
  out["managed"] = managed;
  json::Ordered rows = json::Ordered::array();
  for (const ActionRecord& record : history) rows.push_back(record.to_json());
  out["history"] = std::move(rows);
  return out;
}

std::vector<std::string> catalog_repositories(const Catalog& catalog) {
  std::vector<std::string> repos;
  for (const json::Value& app : catalog.apps) {
    const auto name = app.find("fullName");
    if (name != app.end() && name->is_string()) repos.push_back(name->get<std::string>());
  }
  return repos;
}

Result<SoftwareInventory> inventory(runtime::Poisonable<Storage>& storage, const macos::Mac& mac,
                                    std::string_view architecture) {
  std::vector<std::string> repos;
  std::shared_ptr<const catalog::ProjectIndex> projects;
  {
    auto held = lock_storage(storage);
    if (!held) return std::move(held).take_error();
    repos = catalog_repositories((*held)->catalog());
    // The shared pointer keeps the index alive after the lock is released, even if the storage
    // takes up another one. It may be null, and then no cask repository is added.
    projects = (*held)->projects;
  }
  for (const auto& [repo, cask] : macos::packages(mac, architecture)) {
    if (!projects || !projects->contains(repo)) continue;
    // A structured binding is named through a reference of its own in the lambda.
    const bool listed = std::any_of(
        repos.begin(), repos.end(),
        [&name = repo](const std::string& known) { return text::ascii_iequal(known, name); });
    // The added name joins the list that later rows are compared with, so "A/b" followed by "a/B"
    // adds one entry.
    if (!listed) repos.push_back(repo);
  }

  SoftwareInventory answer;
  answer.versions = macos::inventory(mac, repos);
  // Only repositories with a found version are asked about, so `managed` is a subset of
  // `versions`.
  for (const auto& [repo, version] : answer.versions)
    if (macos::managed(mac, architecture, repo)) answer.managed.push_back(repo);

  auto held = lock_storage(storage);
  // A failure from here on discards the finished scan: the caller gets the whole answer or an
  // error.
  if (!held) return std::move(held).take_error();
  auto history = (*held)->software_history();
  if (!history) return std::move(history).take_error();
  answer.history = std::move(*history);
  return answer;
}

}  // namespace software
