#pragma once

#include <gtest/gtest.h>

#include "fakes/fake_host.h"
#include "net/net_config.h"

namespace testkit {

// The loopback HTTPS fake and a plain-HTTP one, both answering for the real host names.
class LoopbackTest : public ::testing::Test {
 protected:
  fakes::FakeHost https;
  fakes::FakeHost plain{fakes::FakeHost::Scheme::http};

  net::NetConfig config() const {
    net::NetConfig routed = https.net_config();
    plain.route_into(routed);
    return routed;
  }
};

}  // namespace testkit
