/*
 * Links a sender and a receiver through one shared state that holds at most one value. The value
 * is written under the mutex before stop is requested, so a waiter woken by the token finds it in
 * `received`.
 */
#include "runtime/stop.h"

#include <mutex>

namespace runtime {
namespace detail {

struct StopState {
  std::mutex mutex;
  std::optional<Stop> value;
  bool closed = false;
  std::stop_source source;
};

}  // namespace detail

std::pair<StopSender, StopReceiver> stop_channel() {
  auto state = std::make_shared<detail::StopState>();
  return {StopSender(state), StopReceiver(state)};
}

StopSender& StopSender::operator=(StopSender&& other) noexcept {
  if (this != &other) {
    // The channel held so far ends as if its sender had been destroyed.
    drop();
    state_ = std::move(other.state_);
  }
  return *this;
}

StopSender::~StopSender() {
  drop();
}

void StopSender::drop() {
  if (!state_) return;
  {
    std::lock_guard hold(state_->mutex);
    if (!state_->value && !state_->closed) state_->value = Stop::Cancel;
  }
  // Requested outside the mutex, because stop callbacks run on this thread and one that calls
  // `received` would lock it again.
  state_->source.request_stop();
  state_.reset();
}

bool StopSender::send(Stop value) {
  if (!state_) return false;
  {
    std::lock_guard hold(state_->mutex);
    if (state_->closed || state_->value) return false;
    state_->value = value;
  }
  state_->source.request_stop();
  // One value per channel: the sender has done its work.
  state_.reset();
  return true;
}

StopReceiver::~StopReceiver() {
  close();
}

std::stop_token StopReceiver::token() const {
  return state_->source.get_token();
}

std::optional<Stop> StopReceiver::received() const {
  std::lock_guard hold(state_->mutex);
  return state_->value;
}

void StopReceiver::close() {
  // The state is null once the receiver has been moved from, and the destructor still calls this.
  if (!state_) return;
  std::lock_guard hold(state_->mutex);
  state_->closed = true;
}

}  // namespace runtime
