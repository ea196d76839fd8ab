// The settings each production client is built with, read from the builders themselves; no
// request waits for a time-out here.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "net/client.h"
#include "project/http_client.h"
#include "support/user_agent.h"

namespace {

using std::chrono::seconds;

// The options come straight from the builder and are compared row by row, so a changed setting
// shows up here without a server. A nullopt in the table means the option must be unset: the
// shared client has no total limit.
TEST(ClientBuilders, ProductionTimeOutsAndRules) {
  Endpoints endpoints;
  struct Case {
    std::string builder;
    net::ClientOptions options;
    bool https_only;
    net::Duration connect;
    std::optional<net::Duration> read;
    std::optional<net::Duration> total;
    bool follows_redirects;
  };
  const Case cases[] = {
      {"shared client", release::client_options(endpoints, testkit::user_agent), true, seconds(10),
       seconds(30), std::nullopt, true},
  };
  for (const Case& one : cases) {
    SCOPED_TRACE(one.builder);
    EXPECT_EQ(one.options.user_agent, "Tavelo/0.6.0");
    EXPECT_EQ(one.options.https_only, one.https_only);
    EXPECT_EQ(one.options.connect_timeout, one.connect);
    EXPECT_EQ(one.options.read_timeout, one.read);
    EXPECT_EQ(one.options.timeout, one.total);
    // Only the presence of a redirect rule is checked; which targets it accepts is tested with
    // real redirects in SharedRedirects.
    EXPECT_EQ(static_cast<bool>(one.options.redirect), one.follows_redirects);
  }
}

}  // namespace
