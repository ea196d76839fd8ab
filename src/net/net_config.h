#pragma once

#include <filesystem>
#include <map>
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
};

}  // namespace net
