#pragma once

#include <cstddef>
#include <optional>
#include <stop_token>
#include <string>

#include "monthly/icons/search_state.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "runtime/wall_clock.h"

namespace monthly::icons {

// What one search works with.
struct SearchContext {
  net::Client client;  // the shared client
  const Endpoints& endpoints;
  SearchState& state;
  const runtime::WallClock& clock;
  std::stop_token stop;  // the calling command's
};

// Sends one GET of `url` within the state's request limit (or `limit` when shorter) and gives
// its body, or nothing: a transport failure, a time-out, a status outside 200 to 299, an answer
// from another address (a redirect), or a body past `cap` bytes unless `truncate`, which keeps
// the first `cap` bytes instead. Requests to the API host are not sent before `retry_at` and
// their answers update it. Safe from any thread.
std::optional<std::string> fetch(const SearchContext& context, const std::string& url,
                                 std::size_t cap, bool truncate,
                                 std::optional<std::chrono::milliseconds> limit = std::nullopt);

// An unsigned decimal number as a rate-limit header writes it: visible ASCII (tabs allowed), an
// optional leading "+", then digits only.
std::optional<std::uint64_t> header_number(std::string_view value);

}  // namespace monthly::icons
