#pragma once

#include <string_view>

#include "net/endpoints.h"
#include "net/net_config.h"
#include "project/asset.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "store/storage.h"
#include "store/update_manifest.h"

namespace update {

// What the update check uses of the shared state.
struct CheckContext {
  const Endpoints& endpoints;
  const net::NetConfig& network;
  runtime::Poisonable<Storage>& storage;
  std::string_view architecture;  // "ARM64" or "x64"
};

// Asks the code host for Tavelo's latest release, reads this Mac's package from it, compares it
// with the running version and remembers it when newer (forgetting any earlier one otherwise).
// The storage lock is taken only to remember, after the request. Safe from any thread.
Result<UpdateStatus> check(const CheckContext& context);

// The package's source record when the status offers a newer release whose SHA-256 is exactly
// the requested text; "版本信息已变化，请重新检查更新" otherwise.
Result<Asset> approved(const Endpoints& endpoints, const UpdateStatus& status,
                       std::string_view sha256);

}  // namespace update
