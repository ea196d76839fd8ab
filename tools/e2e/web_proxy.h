#pragma once

#include <filesystem>
#include <map>
#include <string>

// A loopback CONNECT proxy for the end-to-end window's web view: a tunnel opens only to a host
// of the map ("host:443" -> "127.0.0.1:port", the loopback fakes), any other request is
// refused, and every CONNECT is logged as "host:port" or "refused host:port". Nothing leaves
// the machine. Its threads live until the process ends.
namespace e2e {

// Starts listening on a free loopback port; the port, or 0 when it cannot listen.
int start_web_proxy(std::map<std::string, std::string> tunnels, std::filesystem::path log);

}  // namespace e2e
