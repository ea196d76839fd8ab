#pragma once

#include <string>
#include <string_view>

namespace host {

// Where a page call goes. Application commands go to the core's dispatcher ungated; of the
// window host's own commands only listening and unlistening are granted to the window "main".
enum class Route { application, listen, unlisten, refused };

Route route_command(std::string_view name);

// "Command " + name + " not allowed by ACL"
std::string not_allowed(std::string_view name);

// True for an address on the application origin itself (tavelo://localhost), nothing else.
bool on_app_origin(std::string_view uri);

// A bridge message is accepted only while the view shows a page on the application origin.
// WebKitGTK does not tell which frame sent a script message, so the frame is not checked
// here: the page's policy ("frame-src 'none'") lets no subframe load any document, and the
// bridge's script is injected into the top frame only.
bool accept_message(std::string_view page_uri);

}  // namespace host
