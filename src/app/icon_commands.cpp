/*
 * Answers icon requests, either a batch for repositories on the monthly list or a single one for a
 * valid repository name. Both end in `monthly::icons::resolve`, which receives a view that keeps
 * the shared state alive. A batch must first pass checks on its size, its names and its place in
 * the cached list, and the storage lock needed for the last check is released before resolving
 * starts.
 */
#include <set>
#include <utility>

#include "app/command_bodies.h"
#include "app/services.h"
#include "monthly/icons/resolve.h"
#include "monthly/monthly.h"
#include "store/lock.h"
#include "store/names.h"

namespace app::bodies {
namespace {

// The largest batch accepted: 8 repositories pass, a request for 9 is refused whole.
constexpr std::size_t max_monthly_icons = 8;

// The icon operation's view of the shared state, keeping the whole state alive.
std::shared_ptr<const monthly::icons::IconServices> icon_services(
    const std::shared_ptr<Services>& services) {
  // The deleter's captured `services` is what keeps the state alive: the view can outlast the
  // command that made it, and the storage and client it was built from stay valid until its last
  // holder lets go.
  return std::shared_ptr<const monthly::icons::IconServices>(
      new monthly::icons::IconServices{services->storage, services->client, services->endpoints,
                                       services->icon_search, services->wall_clock},
      [services](const monthly::icons::IconServices* view) { delete view; });
}

json::Ordered to_json(const monthly::icons::IconMap& icons) {
  json::Ordered object = json::Ordered::object();
  for (const auto& [repo, text] : icons) object[repo] = text;
  return object;
}

}  // namespace

Result<json::Ordered> monthly_icons(const std::shared_ptr<Services>& services,
                                    const Arguments& args) {
  const auto& repos = args.texts("repos");
  // Size and form come first because they need no lock. An empty batch passes every check and goes
  // on to `resolve`.
  if (repos.size() > max_monthly_icons) return fail("月刊图标请求无效");
  for (const auto& repo : repos) {
    if (!store::valid_repo(repo)) return fail("月刊图标请求无效");
  }
  {
    auto storage = lock_storage(services->storage);
    if (!storage) return std::move(storage).take_error();
    const Monthly list = Monthly::cached((*storage)->connection);
    // A project that appears in several issues is held once, and each requested name then needs
    // one lookup instead of a scan of every issue.
    std::set<std::string> listed;
    for (const auto& issue : list.issues) {
      for (const auto& project : issue.projects) listed.insert(project.repo);
    }
    for (const auto& repo : repos) {
      // One unlisted name refuses the whole batch, so the page never gets a partial answer from
      // this check.
      if (!listed.contains(repo)) return fail("月刊未收录该仓库");
    }
  }
  auto icons = monthly::icons::resolve(icon_services(services), repos, false);
  if (!icons) return std::move(icons).take_error();
  return to_json(*icons);
}

Result<json::Ordered> public_icon(const std::shared_ptr<Services>& services,
                                  const Arguments& args) {
  const std::string& repo = args.text("repo");
  if (auto valid = repository::validate(repo); !valid) return std::move(valid).take_error();
  auto icons = monthly::icons::resolve(icon_services(services), {repo}, args.boolean("cached"));
  if (!icons) return std::move(icons).take_error();
  const auto found = icons->find(repo);
  // Having no icon is a normal outcome, answered as null and not as an error.
  if (found == icons->end()) return json::Ordered(nullptr);
  return json::Ordered(found->second);
}

}  // namespace app::bodies
