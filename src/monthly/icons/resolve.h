#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "monthly/icons/search_state.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "runtime/wall_clock.h"
#include "store/storage.h"

namespace monthly::icons {

// Repository name, as the caller spelled it, to the Base64 text of its icon's WebP bytes.
using IconMap = std::map<std::string, std::string>;

// What the icon operation uses of the shared state. Whoever builds it keeps the referenced
// state alive for as long as the pointer lives; searches that outlive their call hold it.
struct IconServices {
  runtime::Poisonable<Storage>& storage;
  net::Client client;  // the shared client
  const Endpoints& endpoints;
  SearchState& search;
  const runtime::WallClock& clock;
};

// Answers the stored icons of the repositories and, unless `cached`, searches every one without
// a usable row (no row, or a known-absent row 24 hours old or more), storing each outcome as
// its search finishes. Searches that find nothing leave no row and no key. Fails with
// "数据暂时不可用" on a poisoned storage lock or with the database's own text; rows written
// before stay, and searches still running are stopped. Safe from any thread.
Result<IconMap> resolve(const std::shared_ptr<const IconServices>& services,
                        const std::vector<std::string>& repos, bool cached);

}  // namespace monthly::icons
