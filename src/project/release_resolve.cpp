/*
 * Works out the release to show for a repository and builds the details view from it. `resolve`
 * first reads the origin and a recent recorded release under the locks, then sends both requests
 * with no lock held, and finally locks again to confirm the origin and record the result. `judge`
 * weighs the two answers between those steps. Wherever both locks are needed, storage is locked
 * before approvals, and new code has to keep that order to avoid a deadlock.
 */
#include "project/release_resolve.h"

#include <future>
#include <optional>
#include <string>
#include <utility>

#include "project/catalog_status.h"
#include "project/notes_revision.h"
#include "project/release_origin.h"
#include "project/release_parse.h"
#include "project/text_request.h"
#include "store/lock.h"

namespace release {
namespace {

// Reads the shared catalog and project index, so the caller must hold the storage lock. It runs
// both before and after the requests, which makes the two origins comparable.
Result<ReleaseOrigin> origin_of(const Context& context, const Storage& storage,
                                std::string_view repo) {
  return release_origin(repo, storage.catalog().apps, *storage.projects, context.endpoints,
                        context.arch);
}

Release held_release() {
  Release release;
  release.held = true;
  release.status = std::string(held_word);
  return release;
}

Release fallback_release(const CatalogDownload& download, std::string status) {
  Release release;
  release.tag = download.version;
  release.assets = {download.asset};
  release.fallback = true;
  release.status = std::move(status);
  return release;
}

// The release the answers stand for, before it is recorded.
Result<Release> judge(const Context& context, std::string_view repo, const ReleaseOrigin& origin,
                      const Result<std::string>& fetched, std::string status) {
  // The held word outranks everything else, even a failed request or a usable catalog download.
  if (status == held_word) return held_release();
  std::optional<Asset> catalog_file;
  if (origin.download) catalog_file = origin.download->asset;
  auto parsed = parse_release(repo, fetched, catalog_file, status, origin.origin, context.endpoints,
                              context.arch);
  // If the GitHub request fails and the entry offers version 2.1, the answer is a fallback release
  // tagged "2.1". Without a download, the error or the empty file list is returned as it is.
  if (origin.download && (!parsed || parsed->assets.empty())) {
    return fallback_release(*origin.download, std::move(status));
  }
  return parsed;
}

}  // namespace

Result<Release> resolve(const Context& context, std::string_view repo) {
  std::optional<ReleaseOrigin> origin;
  {
    auto storage = lock_storage(context.storage);
    if (!storage) return std::move(storage).take_error();
    auto found = origin_of(context, **storage, repo);
    if (!found) return std::move(found).take_error();
    origin = std::move(*found);
    auto approvals = lock_storage(context.approvals);
    if (!approvals) return std::move(approvals).take_error();
    // The origin is looked up before this, so a repository that has left the catalog is refused
    // even when its release was recorded a moment ago.
    if (auto shown = (*approvals)->fresh(repo, context.clock())) return std::move(*shown);
  }

  const std::string address =
      context.endpoints.github_api + "/repos/" + std::string(repo) + "/releases/latest";
  const bool unlisted_expected = origin->origin != Origin::GitHub;
  // The task borrows local variables by reference. They outlive it, because the future that
  // `std::async` returns waits for its task when it is destroyed, also when this function is left
  // early.
  auto status = std::async(std::launch::async, [&] {
    return catalog_status(context.client, context.endpoints, repo, unlisted_expected);
  });
  const Result<std::string> fetched = fetch_text(context.client, address);
  // `get` blocks until the second answer is in. An error is returned without being recorded, so
  // the next call asks again.
  auto result = judge(context, repo, *origin, fetched, status.get());
  if (!result) return result;

  // The catalog may have been replaced while no lock was held. Only the kind of origin is
  // compared.
  auto storage = lock_storage(context.storage);
  if (!storage) return std::move(storage).take_error();
  auto again = origin_of(context, **storage, repo);
  if (!again) return std::move(again).take_error();
  if (again->origin != origin->origin) return fail("应用目录已更新，请重新打开详情");
  auto approvals = lock_storage(context.approvals);
  if (!approvals) return std::move(approvals).take_error();
  (*approvals)->record(repo, context.clock(), *result);
  return result;
}

json::Ordered view_json(const Release& release, const Endpoints& endpoints,
                        std::string_view notes_revision, const translation::Map& translations) {
  json::Ordered assets = json::Ordered::array();
  for (const Asset& asset : release.assets) assets.push_back(asset.to_json(endpoints));
  // Stays an empty object when there are no translations, so the member is never null.
  json::Ordered translated = json::Ordered::object();
  for (const auto& [key, text] : translations) translated[key] = text;
  json::Ordered out = json::Ordered::object();
  out["tag"] = release.tag;
  out["notes"] = release.notes;
  out["published"] = release.published;
  out["assets"] = std::move(assets);
  out["held"] = release.held;
  out["fallback"] = release.fallback;
  out["status"] = release.status;
  out["notesRevision"] = std::string(notes_revision);
  out["notesTranslations"] = std::move(translated);
  return out;
}

Result<json::Ordered> release_view(const Context& context, std::string_view repo) {
  auto release = resolve(context, repo);
  if (!release) return std::move(release).take_error();
  // The same revision selects the translations and goes into the view, which ties the translations
  // to the notes shown.
  const std::string revision = translation::notes_revision(*release);
  translation::Map translations;
  {
    // `resolve` has let go of its locks by now, so this thread does not lock storage twice.
    auto storage = lock_storage(context.storage);
    if (!storage) return std::move(storage).take_error();
    translations =
        translation::cached((*storage)->connection, translation::notes_key(repo), revision);
  }
  return view_json(*release, context.endpoints, revision, translations);
}

}  // namespace release
