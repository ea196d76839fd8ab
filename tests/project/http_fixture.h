#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "fakes/answers.h"
#include "fakes/fake_host.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "net/loopback_fixture.h"
#include "project/http_client.h"
#include "runtime/result.h"
#include "support/user_agent.h"

namespace testkit {

// The loopback fakes and the shared client that reaches them.
class HttpTest : public LoopbackTest {
 protected:
  // The code host's addresses, with the catalog service standing at a test address.
  static Endpoints endpoints() {
    Endpoints values;
    values.catalog_service = "https://catalog.example";
    return values;
  }

  // The shared client, with a shorter read time-out where a test waits for it.
  net::Client shared_client(std::optional<net::Duration> read_timeout = std::nullopt) const {
    net::ClientOptions options = release::client_options(endpoints(), user_agent);
    if (read_timeout) options.read_timeout = read_timeout;
    Result<net::Client> built = net::Client::build(std::move(options), config());
    if (!built) throw std::runtime_error(built.error());
    return std::move(*built);
  }

  // Requests either fake received for that path.
  std::size_t requests_for(const std::string& target) const {
    std::size_t count = 0;
    for (const auto* fake : {&https, &plain})
      for (const fakes::Seen& seen : fake->requests()) count += seen.target == target ? 1 : 0;
    return count;
  }
};

// "text:" and the text, or "error:" and the sentence, to compare outcomes in one table.
inline std::string outcome(const Result<std::string>& result) {
  return result ? "text:" + *result : "error:" + result.error();
}

}  // namespace testkit
