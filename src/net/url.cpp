/*
 * Parses addresses and resolves references with libcurl's URL functions, then copies the parts
 * into a Url. Url::parse and Url::resolve both get a handle from parse_into and turn it into
 * strings with read. Scheme and host are lower-cased and a default port is left out, so callers
 * can compare origins by plain equality.
 */
#include "net/url.h"

#include <curl/curl.h>

#include "net/curl_handles.h"
#include "text/unicode.h"

namespace net {
namespace {

constexpr const char* invalid = "地址无效";

// One part of a parsed address; empty when the address has none.
std::string part(CURLU* handle, CURLUPart which, unsigned flags) {
  char* value = nullptr;
  if (curl_url_get(handle, which, &value, flags) != CURLUE_OK || value == nullptr) return {};
  std::string copy(value);
  curl_free(value);
  return copy;
}

Result<Url> read(CURLU* handle) {
  Url url;
  url.text = part(handle, CURLUPART_URL, CURLU_NO_DEFAULT_PORT);
  if (url.text.empty()) return fail(invalid);
  url.scheme = text::ascii_lower(part(handle, CURLUPART_SCHEME, 0));
  url.host = text::ascii_lower(part(handle, CURLUPART_HOST, 0));
  url.port = part(handle, CURLUPART_PORT, CURLU_NO_DEFAULT_PORT);
  url.user = part(handle, CURLUPART_USER, 0);
  url.password = part(handle, CURLUPART_PASSWORD, 0);
  return url;
}

curl::Url parse_into(std::string_view base, std::string_view reference) {
  curl::Url handle(curl_url());
  if (!handle) throw std::bad_alloc();
  // Unknown schemes parse too, so the client can refuse them as a scheme and not as an unreadable
  // address.
  const unsigned flags = CURLU_NON_SUPPORT_SCHEME;
  // With a base set first, the second set resolves the reference against it; without one, the
  // reference must be absolute.
  if (!base.empty() &&
      curl_url_set(handle.get(), CURLUPART_URL, std::string(base).c_str(), flags) != CURLUE_OK)
    return nullptr;
  if (curl_url_set(handle.get(), CURLUPART_URL, std::string(reference).c_str(), flags) != CURLUE_OK)
    return nullptr;
  return handle;
}

}  // namespace

Result<Url> Url::parse(std::string_view address) {
  // libcurl takes a C string, which would end at the NUL and pass a shorter address than the one
  // given.
  if (address.find('\0') != std::string_view::npos) return fail(invalid);
  curl::Url handle = parse_into({}, address);
  if (!handle) return fail(invalid);
  return read(handle.get());
}

Result<Url> Url::resolve(std::string_view reference) const {
  if (reference.find('\0') != std::string_view::npos) return fail(invalid);
  curl::Url handle = parse_into(text, reference);
  if (!handle) return fail(invalid);
  return read(handle.get());
}

}  // namespace net
