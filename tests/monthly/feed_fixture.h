#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_host.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "project/http_client.h"
#include "runtime/permit.h"
#include "runtime/poisonable.h"
#include "runtime/wall_clock.h"
#include "store/fixtures/library.h"
#include "store/lock.h"
#include "support/user_agent.h"

namespace feedtest {

inline constexpr std::int64_t start = 1'800'000'000;

// A library in a fresh folder, the shared client routed to one fake code host (or to the
// network given), a one-permit lock and a wall clock that the test sets.
struct Feed {
  explicit Feed(fixtures::LibraryData data = {}, net::NetConfig network = {}) {
    library.data = std::move(data);
    storage.emplace(library.open());
    auto built = release::client(
        endpoints, network.connect_to.empty() ? host.net_config() : network, testkit::user_agent);
    if (!built) throw std::runtime_error(built.error());
    client.emplace(std::move(*built));
  }

  // Runs one statement, or a few, on the library.
  void run_sql(const std::string& sql) {
    auto held = lock_storage(*storage);
    fixtures::run(**held, sql);
  }
  // The requests the fake received whose path begins with `prefix`.
  std::vector<fakes::Seen> requests_to(const std::string& prefix) const {
    std::vector<fakes::Seen> out;
    for (auto& seen : host.requests()) {
      if (seen.target.starts_with(prefix)) out.push_back(seen);
    }
    return out;
  }

  fakes::FakeHost host;
  fixtures::Library library;
  std::optional<runtime::Poisonable<Storage>> storage;
  Endpoints endpoints;
  std::optional<net::Client> client;
  runtime::OnePermit lock;
  std::atomic<std::int64_t> now{start};
  runtime::WallClock clock = [this] { return now.load(); };
};

// A network on which every connection to the code host is refused.
inline net::NetConfig offline() {
  net::NetConfig refused;
  for (const char* host : {"api.github.com:443", "raw.githubusercontent.com:443"}) {
    refused.connect_to[host] = "127.0.0.1:1";
  }
  refused.proxy_from_environment = false;
  return refused;
}

}  // namespace feedtest
