/*
 * Turns one request to the catalog service into a status word. `catalog_status` sends the request
 * and sorts the outcome by status code; only a 2xx answer goes on to `state_of`, which reads the
 * body. Every failure on the way, from sending to parsing, ends as "unknown", so callers get a
 * word and no error.
 */
#include "project/catalog_status.h"

#include "json/member.h"
#include "json/strict.h"
#include "project/text_request.h"

namespace release {
namespace {

using json::member;

// The text at `security` then `state` of the answer's body, or "unknown".
std::string state_of(net::Response& answer) {
  const auto text = read_text(answer);
  if (!text) return std::string(unknown_word);
  const auto value = json::parse(*text);
  if (!value) return std::string(unknown_word);
  const json::Value* security = member(*value, "security");
  const json::Value* state = security == nullptr ? nullptr : member(*security, "state");
  if (state == nullptr || !state->is_string()) return std::string(unknown_word);
  // Copied out, because the pointers reach into `value`, which ends with this function.
  return state->get<std::string>();
}

}  // namespace

std::string_view missing_status(bool unlisted_expected) {
  return unlisted_expected ? unlisted_word : held_word;
}

std::string catalog_status(const net::Client& client, const Endpoints& endpoints,
                           std::string_view repo, bool unlisted_expected) {
  if (endpoints.catalog_service.empty()) return std::string(unknown_word);
  net::Request request;
  request.url = endpoints.catalog_service + "/api/v1/apps/" + std::string(repo);
  request.timeout = status_timeout;
  auto answer = client.send(std::move(request));
  if (!answer) return std::string(unknown_word);
  const int status = answer->status();
  // A 404 is an answer about the listing, not a failed request, so it does not give "unknown".
  if (status == 404) return std::string(missing_status(unlisted_expected));
  if (status >= 200 && status <= 299) return state_of(*answer);
  return std::string(unknown_word);
}

}  // namespace release
