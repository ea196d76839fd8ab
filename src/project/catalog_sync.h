#pragma once

#include <functional>
#include <string>

#include "net/client.h"
#include "net/endpoints.h"
#include "runtime/poisonable.h"
#include "runtime/result.h"
#include "store/catalog.h"
#include "store/storage.h"

namespace project {

// The outside catalog's file on the raw-file host, or the empty text when no repository of the
// service is known.
std::string catalog_address(const Endpoints& endpoints);

// Forgets every release confirmation; called with the storage lock held, after a catalog was
// accepted. Answers "数据暂时不可用" when the confirmations' own lock is poisoned.
using ForgetConfirmations = std::function<Status()>;

// The work of the command `sync_catalog`: downloads the outside catalog before taking any lock,
// then under the storage lock saves it with `Storage::save_catalog` and forgets the release
// confirmations; answers the new working catalog's JSON text, or one message. Without a known
// catalog address nothing is sent and the answer is the download's no-connection message.
// Safe from any thread.
Result<std::string> sync_catalog(const net::Client& client, runtime::Poisonable<Storage>& storage,
                                 const Endpoints& endpoints, const catalog::Builtin& builtin,
                                 const ForgetConfirmations& forget_confirmations);

}  // namespace project
