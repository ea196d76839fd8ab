#pragma once

#include "download/context.h"
#include "download/sources.h"
#include "net/endpoints.h"
#include "net/net_config.h"

namespace update {

// The attempt of the update package: the code host's release address first with the update
// client; when that leg fails on the source's side, the emptied partial file is filled again
// from the model hub, announced with one "transfer" event. A local failure ends the attempt
// without a fallback. Never writes the library.
download::UpdateAttempt package_attempt(const Endpoints& endpoints, const net::NetConfig& network,
                                        download::Notify notify,
                                        std::function<download::Clock::time_point()> now);

}  // namespace update
