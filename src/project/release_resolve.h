#pragma once

#include <string_view>

#include "json/strict.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "project/approvals.h"
#include "project/release.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "store/storage.h"
#include "store/translation_keys.h"

namespace release {

// What release work takes from the shared state, and this Mac's facts.
struct Context {
  const net::Client& client;  // the shared client
  runtime::Poisonable<Storage>& storage;
  Approvals& approvals;
  const Endpoints& endpoints;
  std::string_view arch;  // "ARM64" or "x64"
  Clock clock;            // monotonic
};

// The installable release of a catalog application or a listed project, as shown to the user,
// recorded in `approvals` under repo exactly as written. A release recorded less than 300 s ago
// is answered again without any request. Otherwise the latest release and the outside catalog
// service's word are asked for side by side, without any lock held; a held application gives
// the empty held release, a failed or unsuitable answer the catalog entry's own download when
// it has one. Fails with the origin's refusal, the request's or the parser's sentence,
// "应用目录已更新，请重新打开详情" when the catalog changed the repository's origin meanwhile
// (nothing is recorded then), or "数据暂时不可用". Safe from any thread.
Result<Release> resolve(const Context& context, std::string_view repo);

// The details view's record of a release: "tag", "notes", "published", "assets", "held",
// "fallback", "status", "notesRevision", "notesTranslations" (keys in sorted order).
json::Ordered view_json(const Release& release, const Endpoints& endpoints,
                        std::string_view notes_revision, const translation::Map& translations);

// The work of the command `release`: resolves the release, then reads the cached translations
// of its notes under "release:" + repo at the notes' revision. Safe from any thread.
Result<json::Ordered> release_view(const Context& context, std::string_view repo);

}  // namespace release
