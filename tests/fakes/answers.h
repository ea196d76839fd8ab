#pragma once

#include <cstddef>
#include <string>

#include "fakes/fake_host.h"

// Handlers that answer the way the real hosts do. Handlers that hold a connection open live on
// FakeHost, which ends them when it shuts down.
namespace fakes {

// The status, headers and body as given; Content-Type "text/plain" unless the headers name one.
Handler answer(int status, std::string body = {}, httplib::Headers headers = {});

// A redirect answer whose Location is `location`, as written.
Handler redirect(int status, std::string location);

// Announces `length` bytes, sends the first bytes, then drops the connection.
Handler cut_off(int status, std::string first_bytes, std::size_t length);

// Serves `whole` like a file host: "Range: bytes=N-" within it gets 206 with Content-Range
// "bytes N-last/size", a start past the end 416, anything else 200 with everything.
Handler file(std::string whole);

// The code host's rate-limit headers.
httplib::Headers rate_limit(int limit, int remaining, long long reset);

}  // namespace fakes
