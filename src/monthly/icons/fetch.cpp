/*
 * Sends one HTTP request and collects its body up to a cap, with a shared pause for API calls.
 * fetch refuses API addresses until the time in retry_at, and note_rate_limit moves that time
 * according to the replies; other addresses neither wait for the pause nor change it.
 */
#include "monthly/icons/fetch.h"

#include <limits>

namespace monthly::icons {
namespace {

constexpr std::uint64_t spent_remaining = 10;
constexpr std::uint64_t default_wait = 60;

bool is_api(const Endpoints& endpoints, const std::string& url) {
  // The slash keeps a longer host name that merely begins the same way from matching.
  return url.starts_with(endpoints.github_api + "/");
}

void note_rate_limit(SearchState& state, const net::Response& response, std::uint64_t now) {
  bool spent = response.status() == 403 || response.status() == 429;
  if (!spent) {
    if (const auto remaining = response.header("x-ratelimit-remaining")) {
      const auto count = header_number(*remaining);
      spent = count && *count <= spent_remaining;
    }
  }
  if (!spent) return;
  std::optional<std::uint64_t> reset;
  if (const auto header = response.header("x-ratelimit-reset")) reset = header_number(*header);
  // Without a readable reset time, the pause is default_wait from now.
  state.retry_at.store(reset ? *reset : now + default_wait);
}

}  // namespace

std::optional<std::uint64_t> header_number(std::string_view value) {
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte != '\t' && (byte < 0x20 || byte > 0x7e)) return std::nullopt;
  }
  if (value.starts_with("+")) value.remove_prefix(1);
  if (value.empty()) return std::nullopt;
  std::uint64_t number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, so a number beyond 64 bits is refused rather than wrapped.
    if (number > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    number = number * 10 + digit;
  }
  return number;
}

std::optional<std::string> fetch(const SearchContext& context, const std::string& url,
                                 std::size_t cap, bool truncate,
                                 std::optional<std::chrono::milliseconds> limit) {
  const bool api = is_api(context.endpoints, url);
  const std::int64_t clock = context.clock();
  if (clock < 0) return std::nullopt;
  const auto now = static_cast<std::uint64_t>(clock);
  if (api && now < context.state.retry_at.load()) return std::nullopt;

  net::Request request;
  request.url = url;
  request.timeout =
      limit ? std::min(*limit, context.state.request_limit) : context.state.request_limit;
  request.stop = context.stop;
  auto response = context.client.send(std::move(request));
  if (!response) return std::nullopt;
  // Comes before the status check because 403 and 429 replies must start the pause too.
  if (api) note_rate_limit(context.state, *response, now);
  // A reply whose address differs from the requested one, as after a redirect, counts as a
  // failure.
  if (response->status() < 200 || response->status() > 299 || response->url() != url) {
    return std::nullopt;
  }

  std::string body;
  while (true) {
    auto piece = response->read();
    if (!piece) return std::nullopt;
    if (piece->empty()) return body;
    // The body stays within cap, so the subtraction cannot wrap: with cap 100 and 90 held, a
    // 20-byte piece is refused or cut to 10.
    if (piece->size() > cap - body.size()) {
      if (!truncate) return std::nullopt;
      body.append(*piece, 0, cap - body.size());
      return body;
    }
    body += *piece;
  }
}

}  // namespace monthly::icons
