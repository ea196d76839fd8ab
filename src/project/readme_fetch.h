#pragma once

#include <chrono>
#include <string_view>

#include "net/client.h"
#include "net/endpoints.h"
#include "project/readme_document.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "store/storage.h"

namespace project {

// The time-out of each README request to the raw-file host and the REST API.
inline constexpr std::chrono::seconds readme_timeout{12};

// The README stored under `key`, fetched anew for the repository `repo` (a name its caller has
// checked) when there is no row or the row is stale: "README.md" from the raw-file host, the
// REST API's README when that is missing, then the Chinese README it links to when one reads.
// A failed fetch answers a stale row when there is one; a failed save is always an error. The
// storage lock is never held while waiting on the network. Safe from any thread.
Result<ReadmeDocument> document(const net::Client& client, runtime::Poisonable<Storage>& storage,
                                const Endpoints& endpoints, std::string_view key,
                                std::string_view repo);

}  // namespace project
