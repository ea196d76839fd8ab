/*
 * Carries a call from its name to its answer: the name is looked up, the arguments are decoded,
 * the body runs, and the result reaches the responder as JSON text or an error sentence. `invoke`
 * picks the thread: a synchronous command answers before it returns, an asynchronous one from a
 * task. `dispatch` turns this callback form into a blocking call by waiting on a promise that the
 * responder fulfils.
 */
#include "app/dispatch.h"

#include <exception>
#include <future>
#include <utility>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/services.h"
#include "runtime/tasks.h"

namespace app {
namespace {

// Decodes, runs and writes one command. Exceptions mean a programmer error inside a body;
// they stop here, and the page hears their text instead of losing its answer.
Answer run(const Command& command, const std::shared_ptr<Services>& services,
           const json::Value& args) {
  try {
    // Decoding happens inside the try block too, so an exception from it also becomes an answer.
    auto decoded = decode(command.name, command.params, args);
    if (!decoded) return std::move(decoded).take_error();
    return command.body(services, *decoded);
  } catch (const std::exception& fault) {
    return fail(fault.what());
  } catch (...) {
    return fail("Command " + std::string(command.name) + " failed");
  }
}

}  // namespace

Result<std::string> Body::operator()(const std::shared_ptr<Services>& services,
                                     const Arguments& args) const {
  // A text body's result passes through unchanged. Otherwise `value` is called without a null
  // test, so an empty body has to be ruled out beforehand, as `invoke_handler` does.
  if (text != nullptr) return text(services, args);
  auto written = value(services, args);
  if (!written) return std::move(written).take_error();
  return json::write(*written);
}

std::string not_found(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

bool invoke_handler(std::shared_ptr<Services> services, std::string_view name, json::Value args,
                    Responder respond) {
  const Command* command = find_command(name);
  if (command == nullptr || command->body == nullptr) return false;
  invoke(*command, std::move(services), std::move(args), std::move(respond));
  return true;
}

void invoke(const Command& command, std::shared_ptr<Services> services, json::Value args,
            Responder respond) {
  if (services->closing()) {
    respond(fail(std::string(runtime::shutting_down)));
    return;
  }
  if (command.mode == Mode::Sync) {
    respond(run(command, services, args));
    return;
  }
  // Shared between the task and this function, because a refused spawn still has to be answered
  // from here.
  auto responder = std::make_shared<Responder>(std::move(respond));
  // Keeps a reference of its own, since the closure below moves `services` away and the refusal
  // branch still needs the state.
  const std::shared_ptr<Services> owner = services;
  const bool spawned =
      owner->tasks.spawn([&command, services = std::move(services), args = std::move(args),
                          responder] { (*responder)(run(command, services, args)); });
  // Shutdown may begin between the first check and the spawn, so it is asked about again to choose
  // the sentence.
  if (!spawned) {
    (*responder)(fail(owner->closing() ? std::string(runtime::shutting_down)
                                       : "Command " + std::string(command.name) + " failed"));
  }
}

Answer dispatch(const std::shared_ptr<Services>& services, std::string_view name,
                const json::Value& args) {
  std::promise<Answer> answer;
  auto arrived = answer.get_future();
  const bool handled = invoke_handler(
      services, name, args, [&answer](Answer given) { answer.set_value(std::move(given)); });
  // An unhandled call never fulfils the promise, so waiting on the future here would block
  // forever.
  if (!handled) return fail(not_found(name));
  return arrived.get();
}

}  // namespace app
