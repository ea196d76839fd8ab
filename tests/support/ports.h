#pragma once

namespace testkit {

// A loopback TCP port that was free a moment ago, for a program that takes a port to listen on.
int free_port();

}  // namespace testkit
