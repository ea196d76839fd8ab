/*
 * Sorts page calls by command name and page addresses by origin, using plain text comparison
 * without state.
 */
#include "host/gate.h"

#include "host/asset_server.h"

namespace host {

Route route_command(std::string_view name) {
  if (!name.starts_with("plugin:")) return Route::application;
  if (name == "plugin:event|listen") return Route::listen;
  if (name == "plugin:event|unlisten") return Route::unlisten;
  return Route::refused;
}

std::string not_allowed(std::string_view name) {
  return "Command " + std::string(name) + " not allowed by ACL";
}

bool on_app_origin(std::string_view uri) {
  if (!uri.starts_with(app_origin)) return false;
  const std::string_view rest = uri.substr(app_origin.size());
  return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

bool accept_message(std::string_view page_uri) {
  return on_app_origin(page_uri);
}

}  // namespace host
