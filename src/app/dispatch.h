#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "json/strict.h"
#include "runtime/result.h"

namespace app {

struct Command;
struct Services;

// A command's answer: its value as JSON text ("null" when it has none), or one error sentence.
using Answer = Result<std::string>;

// Receives the answer of one command, exactly once; for an asynchronous command it is called
// from a task's thread.
using Responder = std::function<void(Answer)>;

// The window host's answer for a name outside the command set.
std::string not_found(std::string_view name);

// Routes one call from the page. A name outside the set, or a command whose work does not
// exist in this build, is not handled (false) and the responder is dropped unused; the
// window host then answers `not_found`. A synchronous command is decoded and run on the
// calling thread and answered before this returns; an asynchronous one is moved whole into
// a task at once, which decodes, runs and answers when it ends.
bool invoke_handler(std::shared_ptr<Services> services, std::string_view name, json::Value args,
                    Responder respond);

// Runs one command of the table as `invoke_handler` does once the name is matched.
void invoke(const Command& command, std::shared_ptr<Services> services, json::Value args,
            Responder respond);

// The headless entry: routes like `invoke_handler` and waits for the answer, which for a
// name that is not handled is the `not_found` sentence.
Answer dispatch(const std::shared_ptr<Services>& services, std::string_view name,
                const json::Value& args);

}  // namespace app
