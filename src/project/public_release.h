#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/strict.h"
#include "net/endpoints.h"
#include "project/asset.h"
#include "project/readme_document.h"
#include "project/release_resolve.h"
#include "runtime/result.h"

// The latest release of a repository outside the catalog, for its details view.
struct PublicRelease {
  std::string tag_name;
  std::string published_at;                // as the code host gave it; "" when absent or not a text
  std::vector<Asset> assets;               // the files for this Mac, best first; empty when held
  bool held = false;                       // the outside catalog service's word is "held"
  std::optional<ReadmeDocument> document;  // the saved release notes; none when blank

  // "tag_name", "published_at", "assets", "held", "document" in this order; the document
  // with its storage key (`release::public_notes_key` of repo), or null.
  json::Ordered to_json(const Endpoints& endpoints, std::string_view repo) const;
};

namespace release {

// The storage key of a public release's notes: "public-release:" and the repository.
std::string public_notes_key(std::string_view repo);

// The latest release of repo, which must pass `Storage::require_external` before the request
// and again before anything is recorded. Saves non-blank notes as the document
// "CHANGELOG.md" and replaces repo's approval entry with the release when it has files for
// this Mac and is not held, otherwise removes it. None when the repository has no published
// release (its entry is removed too). Fails with the admission's, the code host's or the
// library's sentence, "无法解析发行说明" or "未找到版本号". Safe from any thread.
Result<std::optional<PublicRelease>> public_release(const Context& context, std::string_view repo);

// The work of the command `public_release`: the JSON above, or null for no published release.
Result<json::Ordered> public_release_view(const Context& context, std::string_view repo);

}  // namespace release
