/*
 * Answers icons from the project_icons table and fills the gaps by searching. resolve first reads
 * all rows under one storage lock and starts a task for each repository without a usable row, then
 * takes the lock again briefly for each outcome to store it. Empty bytes stand for a known absence
 * throughout: they are stored, but give no key in the answer.
 */
#include "monthly/icons/resolve.h"

#include <set>

#include "monthly/icons/search.h"
#include "runtime/task_set.h"
#include "store/lock.h"
#include "text/base64.h"

namespace monthly::icons {
namespace {

// The stored bytes when the row is usable: an icon of any age, or a known absence younger
// than a day.
Result<std::optional<std::string>> stored(db::Connection& connection, const std::string& repo) {
  auto statement = connection.prepare(
      "SELECT webp FROM project_icons WHERE repo=?1 AND "
      "(length(webp)>0 OR checked>unixepoch()-86400)");
  if (!statement) return std::move(statement).take_error();
  statement->bind(1, std::string_view(repo));
  // Three results differ here: an error, no usable row (an empty optional, which leads to a
  // search), and bytes, which may be empty.
  auto row = statement->step();
  if (!row) return std::move(row).take_error();
  if (!*row) return std::optional<std::string>();
  auto bytes = statement->blob(0);
  if (!bytes) return std::move(bytes).take_error();
  return std::optional<std::string>(std::move(*bytes));
}

// REPLACE deletes the old row and inserts a new one, so `checked`, which is not named here, takes
// the column's default instead of keeping its old value.
Status store_outcome(db::Connection& connection, const Outcome& outcome) {
  auto statement =
      connection.prepare("INSERT OR REPLACE INTO project_icons(repo,webp) VALUES(?1,?2)");
  if (!statement) return std::move(statement).take_error();
  statement->bind(1, std::string_view(outcome.repo)).bind_blob(2, outcome.webp);
  auto done = statement->execute();
  if (!done) return std::move(done).take_error();
  return {};
}

}  // namespace

Result<IconMap> resolve(const std::shared_ptr<const IconServices>& services,
                        const std::vector<std::string>& repos, bool cached) {
  IconMap icons;
  runtime::TaskSet<std::optional<Outcome>> searches;
  {
    // Held only for this block, so the storage is not locked while the searches below use the
    // network.
    auto storage = lock_storage(services->storage);
    if (!storage) return std::move(storage).take_error();
    // The set drops repeated names, so a repository listed twice is searched once.
    const std::set<std::string> names(repos.begin(), repos.end());
    for (const std::string& name : names) {
      auto row = stored((*storage)->connection, name);
      if (!row) return std::move(row).take_error();
      if (*row) {
        if (!(*row)->empty()) icons[name] = text::base64(**row);
        continue;
      }
      if (cached) continue;
      // Captures the shared pointer and the name by value, because a search may still be running
      // after this call has returned.
      searches.spawn([services, name](std::stop_token stop) {
        const SearchContext context{services->client, services->endpoints, services->search,
                                    services->clock, stop};
        return download(context, name);
      });
    }
  }

  while (auto finished = searches.next()) {
    // Passes over a task without a value and a download without an outcome; neither touches the
    // table, so a later uncached call searches again.
    if (!*finished || !**finished) continue;
    const Outcome& outcome = ***finished;
    auto storage = lock_storage(services->storage);
    if (!storage) return std::move(storage).take_error();
    if (auto written = store_outcome((*storage)->connection, outcome); !written) {
      return std::move(written).take_error();
    }
    if (!outcome.webp.empty()) icons[outcome.repo] = text::base64(outcome.webp);
  }
  return icons;
}

}  // namespace monthly::icons
