/*
 * Answers requests for the application scheme from the asset table given at registration. The
 * table's address travels as the callback's user data, `serve_asset` supplies body, type and
 * policy, and the body goes to WebKit as a memory stream. A request with no answer finishes with
 * an error in place of a response.
 */
#include "host/scheme.h"

#include <libsoup/soup.h>

#include <memory>
#include <string>

#include "host/asset_server.h"
#include "host/gobject.h"
#include "host/policy.h"

namespace host {
namespace {

void free_body(gpointer data) {
  delete static_cast<std::string*>(data);
}

void answer(WebKitURISchemeRequest* request, gpointer data) {
  const auto& table = *static_cast<const AssetTable*>(data);
  std::optional<AssetAnswer> found =
      serve_asset(table, webkit_uri_scheme_request_get_uri(request), stored_policy);
  if (!found) {
    GError* error =
        g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "the interface has no page");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  auto body = std::make_unique<std::string>(std::move(found->body));
  const auto size = static_cast<gint64>(body->size());
  // Address and size are read before the call below, since the order in which arguments are
  // evaluated is open and `release` empties `body`.
  const char* bytes_data = body->data();
  const gsize bytes_size = body->size();
  GBytes* bytes = g_bytes_new_with_free_func(bytes_data, bytes_size, free_body, body.release());
  Ref<GInputStream> stream = Ref<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
  // The stream holds its own reference, so the text lives until the last reader lets go and
  // free_body deletes it.
  g_bytes_unref(bytes);

  Ref<WebKitURISchemeResponse> response =
      Ref<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
  webkit_uri_scheme_response_set_content_type(response.get(), found->media_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin",
                              std::string(app_origin).c_str());
  if (found->policy)
    soup_message_headers_append(headers, "Content-Security-Policy", found->policy->c_str());
  // The response takes over the headers, so they are not freed here.
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, const AssetTable& table) {
  // The cast only fits the table into a gpointer; `answer` reads it as const again.
  webkit_web_context_register_uri_scheme(context, "tavelo", answer, const_cast<AssetTable*>(&table),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "tavelo");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "tavelo");
}

}  // namespace host
