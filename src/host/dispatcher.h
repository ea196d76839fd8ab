#pragma once

#include <functional>
#include <string>

#include "json/strict.h"

namespace host {

// Answers one page call exactly once, from any thread: ok with JSON text, or the error sentence.
using Reply = std::function<void(bool ok, std::string json_or_error)>;

// The core's command entry: every application command the page sends, with its argument
// object as the bridge read it.
using Dispatcher = std::function<void(std::string name, json::Value args, Reply reply)>;

// Where the core's notifier sends the JSON payload of each "transfer" event. Safe from any thread.
using EventSink = std::function<void(std::string payload_json)>;

}  // namespace host
