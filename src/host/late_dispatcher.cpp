/*
 * Queues calls or passes them on, depending on whether `core` is set in the State that the
 * handed-out callables and their maker share.
 */
#include "host/late_dispatcher.h"

#include <deque>
#include <exception>
#include <string>
#include <utility>

namespace host {

struct LateDispatcher::State {
  struct Call {
    std::string name;
    json::Value args;
    Reply reply;
  };
  Dispatcher core;
  std::deque<Call> kept;
};

LateDispatcher::LateDispatcher() : state_(std::make_shared<State>()) {}

Dispatcher LateDispatcher::dispatcher() const {
  return [state = state_](std::string name, json::Value args, Reply reply) {
    if (state->core) {
      state->core(std::move(name), std::move(args), std::move(reply));
    } else {
      state->kept.push_back({std::move(name), std::move(args), std::move(reply)});
    }
  };
}

void LateDispatcher::open(Dispatcher core) {
  // `core` is set only after the queue is empty, so a call that arrives while a kept one runs
  // joins the end of the queue and keeps its turn.
  while (!state_->kept.empty()) {
    State::Call call = std::move(state_->kept.front());
    state_->kept.pop_front();
    // As the bridge does for a call it hands on itself: a fault is that call's answer.
    try {
      core(std::move(call.name), std::move(call.args), call.reply);
    } catch (const std::exception& error) {
      call.reply(false, error.what());
    }
  }
  state_->core = std::move(core);
}

}  // namespace host
