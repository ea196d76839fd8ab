#pragma once

#include "json/strict.h"
#include "net/net_config.h"

namespace testkit {

// The "network" member of the test programs' configuration: the outside hosts go where `network`
// sends them (the loopback fakes), whose certificate authority is trusted too.
inline json::Value network_config(const net::NetConfig& network) {
  json::Value hosts = json::Value::object();
  for (const auto& [host, target] : network.connect_to) hosts[host] = target;
  return json::Value{{"hosts", hosts}, {"ca", network.extra_ca_file.string()}};
}

}  // namespace testkit
