/*
 * Holds requests until enough have arrived, so that a test can have several in flight at once.
 * hold() wraps a handler, pass() counts and waits, and a gate once opened stays open.
 */
#include "fakes/gate.h"

#include <utility>

namespace fakes {

Gate::Gate(std::size_t count, std::chrono::milliseconds limit) : count_(count), limit_(limit) {}

Gate::~Gate() {
  open();
}

Handler Gate::hold(Handler next) {
  return
      [this, next = std::move(next)](const httplib::Request& request, httplib::Response& response) {
        if (!pass()) {
          response.status = 504;
          return;
        }
        next(request, response);
      };
}

bool Gate::pass() {
  std::unique_lock lock(mutex_);
  ++arrived_;
  // With a count of 3 the third arrival releases all; with 0 arrivals never open the gate, and
  // only open() does.
  if (count_ != 0 && arrived_ >= count_) open_ = true;
  changed_.notify_all();
  return changed_.wait_for(lock, limit_, [this] { return open_; });
}

void Gate::open() {
  std::lock_guard lock(mutex_);
  open_ = true;
  changed_.notify_all();
}

std::size_t Gate::arrived() const {
  std::lock_guard lock(mutex_);
  return arrived_;
}

bool Gate::wait_for(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return arrived_ >= count; });
}

}  // namespace fakes
