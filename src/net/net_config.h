#pragma once

#include <filesystem>
#include <map>
#include <stop_token>
#include <string>

namespace net {

// The network environment a client runs in. Production passes the defaults; tests route the
// real host names to loopback fakes and trust the fakes' certificate authority.
struct NetConfig {
  // "host:port" -> "address:port": where to connect for that host, keeping its name for TLS.
  std::map<std::string, std::string> connect_to;
  // A PEM file of authorities trusted in addition to the system trust store; empty for none.
  std::filesystem::path extra_ca_file;
  // Whether the usual proxy environment variables apply.
  bool proxy_from_environment = true;
  // Ends every request of the clients built with this configuration, as the request's own
  // stop does, once stop is requested: the owner's shutdown.
  std::stop_token stop;
};

}  // namespace net
