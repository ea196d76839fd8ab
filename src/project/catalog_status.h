#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "net/client.h"
#include "net/endpoints.h"

// How the outside catalog service regards an application: the service's own `state` word
// passed on unchanged, "unlisted" (not listed, as expected), "held" (not listed although it
// should be, or held by the service) or "unknown" (no usable answer). Only "held" has an
// effect.
namespace release {

inline constexpr std::string_view held_word = "held";
inline constexpr std::string_view unlisted_word = "unlisted";
inline constexpr std::string_view unknown_word = "unknown";

// The whole exchange of a status request.
inline constexpr std::chrono::seconds status_timeout{7};

// The word for an application the service does not list: "unlisted" when that is expected,
// otherwise "held".
std::string_view missing_status(bool unlisted_expected);

// Asks the service about repo (GET "/api/v1/apps/" + repo, unchanged) through the shared
// client: 404 gives `missing_status`, 200 to 299 the text member `state` of `security`, every
// other outcome "unknown". Without an address of the service nothing is sent and the word is
// "unknown", as for a service that cannot be reached. Never fails; safe from any thread.
std::string catalog_status(const net::Client& client, const Endpoints& endpoints,
                           std::string_view repo, bool unlisted_expected);

}  // namespace release
