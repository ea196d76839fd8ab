#pragma once

#include <string_view>

#include "ai/request.h"
#include "net/client.h"
#include "net/endpoints.h"
#include "net/net_config.h"
#include "runtime/result.h"

namespace ai {

// The local model server's one address: plain HTTP on the loopback address.
inline constexpr std::string_view ollama_address = "http://127.0.0.1:11434/v1/chat/completions";

// What an AI request takes from its surroundings: the providers' fixed addresses, the network
// and the client's time-outs.
struct Settings {
  Endpoints endpoints;
  net::NetConfig network;
  net::Duration connect_timeout{10'000};
  net::Duration timeout{90'000};  // the whole exchange, the answer's body included
};

// A checked request, ready to send on a client of its own.
struct Prepared {
  net::Client client;
  net::Request request;
};

// Checks every field of the request in order and builds the POST of the chat-completions call
// on a fresh client; the first failing check's sentence otherwise. Sends nothing. Safe from any
// thread.
Result<Prepared> prepare(const Request& request, const Settings& settings);

}  // namespace ai
