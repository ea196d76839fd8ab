#pragma once

#include <functional>
#include <string>

namespace host {

// Answers one page call exactly once, from any thread: ok with JSON text, or the error sentence.
using Reply = std::function<void(bool ok, std::string json_or_error)>;

// The core's command entry: every application command the page sends, with its argument
// object as JSON text.
using Dispatcher = std::function<void(std::string name, std::string args_json, Reply reply)>;

// Where the core's notifier sends the JSON payload of each "transfer" event. Safe from any thread.
using EventSink = std::function<void(std::string payload_json)>;

}  // namespace host
