#pragma once

#include <string_view>

#include "project/release_resolve.h"
#include "runtime/result.h"

namespace app {

struct Services;

// What release work takes from the shared state: the shared client, the library, the approval
// window, the addresses, this Mac's architecture word and the monotonic clock.
release::Context release_context(Services& services);

// Makes the approval window hold a fresh release of repo before a transfer is resumed. For a
// repository outside the catalog and the project index, an entry recorded less than 300 s
// ago stands, else the public release is fetched (which records it; "未找到原任务的正式发行版"
// when there is none); for a listed one, the release is resolved. Answers their errors, or
// "数据暂时不可用". No lock is held across a request. Safe from any thread.
Status confirm_release(Services& services, std::string_view repo);

}  // namespace app
