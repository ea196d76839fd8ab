/*
 * Fetches a repository's latest release, picks the files for this Mac and records them as the
 * repository's approval entry. `public_release` checks admission, makes its requests without
 * holding a lock, saves the notes, then checks admission again and updates the entry under both
 * locks. `public_release_view` turns the result into JSON through `PublicRelease::to_json`.
 */
#include "project/public_release.h"

#include <utility>

#include "json/member.h"
#include "project/catalog_status.h"
#include "project/readme_cache.h"
#include "project/release_parse.h"
#include "project/repository_metadata.h"
#include "store/lock.h"
#include "text/unicode.h"

namespace release {
namespace {

using json::text_member;

constexpr std::string_view notes_path = "CHANGELOG.md";

// The lock lasts only for this check, so the requests that follow run without it.
Status admitted(runtime::Poisonable<Storage>& storage, std::string_view repo) {
  auto held = lock_storage(storage);
  if (!held) return std::move(held).take_error();
  return (*held)->require_external(repo);
}

}  // namespace

std::string public_notes_key(std::string_view repo) {
  return "public-release:" + std::string(repo);
}

Result<std::optional<PublicRelease>> public_release(const Context& context, std::string_view repo) {
  if (auto admission = admitted(context.storage, repo); !admission) {
    return std::move(admission).take_error();
  }
  auto fetched = repository::metadata(context.client, context.endpoints, repo, "/releases/latest");
  if (!fetched) return std::move(fetched).take_error();
  // The fetch succeeded but there is no published release; an entry from an earlier call must not
  // outlive it.
  if (!*fetched) {
    auto approvals = lock_storage(context.approvals);
    if (!approvals) return std::move(approvals).take_error();
    (*approvals)->remove(repo);
    return std::optional<PublicRelease>();
  }

  const auto parsed = json::parse(**fetched);
  if (!parsed) return fail("无法解析发行说明");
  const json::Value& release = *parsed;
  const std::string* tag = text_member(release, "tag_name");
  if (tag == nullptr) return fail("未找到版本号");

  PublicRelease answer;
  answer.tag_name = *tag;
  if (const std::string* published = text_member(release, "published_at")) {
    answer.published_at = *published;
  }
  if (auto assets = project_assets(repo, *tag, release, context.endpoints, context.arch)) {
    answer.assets = std::move(*assets);
  }
  // With no files there is nothing to hold back, so the service is not asked. With files, `true`
  // makes a 404 "unlisted", so only the service's own word can give "held".
  const std::string status = answer.assets.empty()
                                 ? std::string(unlisted_word)
                                 : catalog_status(context.client, context.endpoints, repo, true);
  answer.held = status == held_word;
  if (answer.held) answer.assets.clear();

  const std::string* body = text_member(release, "body");
  if (body != nullptr && !text::trim(*body).empty()) {
    // `save_document` takes the storage lock itself, so this must come before the lock below.
    auto document =
        project::save_document(context.storage, public_notes_key(repo), *body, notes_path);
    if (!document) return std::move(document).take_error();
    answer.document = std::move(*document);
  }

  // Other threads may have changed the library during the requests, so admission is checked again,
  // and the lock is kept until the entry is written.
  auto storage = lock_storage(context.storage);
  if (!storage) return std::move(storage).take_error();
  if (auto admission = (*storage)->require_external(repo); !admission) {
    return std::move(admission).take_error();
  }
  // Taken while the storage lock is held; code that needs both must keep this order to avoid a
  // deadlock.
  auto approvals = lock_storage(context.approvals);
  if (!approvals) return std::move(approvals).take_error();
  (*approvals)->remove(repo);
  // The old entry is already gone, so a release that is held or has no files leaves none.
  if (!answer.assets.empty()) {
    Release shown;
    shown.tag = answer.tag_name;
    shown.published = answer.published_at;
    shown.assets = answer.assets;
    shown.status = status;
    (*approvals)->record(repo, context.clock(), std::move(shown));
  }
  return std::optional<PublicRelease>(std::move(answer));
}

Result<json::Ordered> public_release_view(const Context& context, std::string_view repo) {
  auto answer = public_release(context, repo);
  if (!answer) return std::move(answer).take_error();
  if (!*answer) return json::Ordered(nullptr);
  return (*answer)->to_json(context.endpoints, repo);
}

}  // namespace release

json::Ordered PublicRelease::to_json(const Endpoints& endpoints, std::string_view repo) const {
  json::Ordered files = json::Ordered::array();
  for (const Asset& asset : assets) files.push_back(asset.to_json(endpoints));
  json::Ordered out = json::Ordered::object();
  out["tag_name"] = tag_name;
  out["published_at"] = published_at;
  out["assets"] = std::move(files);
  out["held"] = held;
  out["document"] =
      document ? document->to_json(release::public_notes_key(repo)) : json::Ordered(nullptr);
  return out;
}
