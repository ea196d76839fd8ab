/*
 * Bodies for the catalog, repository search, readme and release commands. They choose the shared
 * parts that an operation needs and mostly return its result as it stands, error included. The
 * release commands get their parts bundled by `release_context`, while the others name them one by
 * one. The catalog sync alone has to convert its result, from text to a JSON value.
 */
#include <utility>

#include "app/command_bodies.h"
#include "app/release_context.h"
#include "app/services.h"
#include "project/approvals.h"
#include "project/catalog_sync.h"
#include "project/public_release.h"
#include "project/readme_commands.h"
#include "project/release_resolve.h"
#include "project/repository_metadata.h"
#include "project/repository_search.h"

namespace app::bodies {

Result<json::Ordered> sync_catalog(const std::shared_ptr<Services>& services, const Arguments&) {
  // The callback lets the sync drop all approvals at the moment it chooses, without knowing the
  // shared state. It captures a reference, which is valid during this call because the caller's
  // `services` holds the state.
  auto& approvals = services->approved;
  auto text = project::sync_catalog(services->client, services->storage, services->endpoints,
                                    services->builtin,
                                    [&approvals] { return release::forget_all(approvals); });
  if (!text) return std::move(text).take_error();
  // The sync yields JSON text but this body has to answer a value, so the text is parsed here and
  // written again by `Body`.
  return json::parse_ordered(*text);
}

Result<json::Ordered> find_repositories(const std::shared_ptr<Services>& services,
                                        const Arguments& args) {
  return repository_search::find_repositories(services->client, services->endpoints,
                                              args.text("query"));
}

Result<json::Ordered> public_repository(const std::shared_ptr<Services>& services,
                                        const Arguments& args) {
  return repository::public_repository(services->client, services->endpoints, args.text("repo"));
}

Result<json::Ordered> public_readme(const std::shared_ptr<Services>& services,
                                    const Arguments& args) {
  return project::public_readme(services->client, services->storage, services->endpoints,
                                args.text("repo"));
}

Result<json::Ordered> public_release(const std::shared_ptr<Services>& services,
                                     const Arguments& args) {
  // Both release commands build their context from the same shared state, so they work with the
  // one set of approvals that `confirm_release` consults before a resume.
  return release::public_release_view(release_context(*services), args.text("repo"));
}

Result<json::Ordered> release(const std::shared_ptr<Services>& services, const Arguments& args) {
  // The function has the same name as the namespace. A name before `::` is looked up only among
  // namespaces and types, so this still reaches the namespace.
  return release::release_view(release_context(*services), args.text("repo"));
}

Result<json::Ordered> readme(const std::shared_ptr<Services>& services, const Arguments& args) {
  return project::readme(services->client, services->storage, services->endpoints,
                         args.text("repo"));
}

}  // namespace app::bodies
