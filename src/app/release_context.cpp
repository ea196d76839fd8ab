/*
 * Bundles the shared parts for release work and confirms a release before a transfer resumes.
 * `confirm_release` asks the storage whether the repository is external, then either resolves a
 * listed one or accepts a fresh approval and fetches the public release when there is none.
 */
#include "app/release_context.h"

#include "app/services.h"
#include "project/public_release.h"
#include "store/lock.h"

namespace app {

release::Context release_context(Services& services) {
  return release::Context{services.client,
                          services.storage,
                          services.approved,
                          services.endpoints,
                          services.architecture.get(),
                          services.clock};
}

Status confirm_release(Services& services, std::string_view repo) {
  bool external = false;
  {
    auto storage = lock_storage(services.storage);
    if (!storage) return std::move(storage).take_error();
    // Only success counts as external; every error takes the resolve path below.
    external = (*storage)->require_external(repo).ok();
  }
  const release::Context context = release_context(services);
  if (!external) {
    auto resolved = release::resolve(context, repo);
    if (!resolved) return std::move(resolved).take_error();
    return {};
  }
  {
    auto approvals = lock_storage(services.approved);
    if (!approvals) return std::move(approvals).take_error();
    // An entry 299 s old ends the work here without a request; one 300 s old leads to the fetch.
    if ((*approvals)->fresh(repo, context.clock())) return {};
  }
  auto found = release::public_release(context, repo);
  if (!found) return std::move(found).take_error();
  // A fetch can succeed and still find no release, which is an error for a resume.
  if (!*found) return fail("未找到原任务的正式发行版");
  return {};
}

}  // namespace app
