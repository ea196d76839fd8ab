/*
 * Runs queued tasks in order on one thread, with a mutex guarding the queue and flags. Posters,
 * `drain` and the worker share one condition variable, so each change wakes them all and each
 * rechecks its own condition.
 */
#include "runtime/lane.h"

#include <utility>

namespace runtime {

// A room of 0 becomes 1; otherwise `post` would wait forever.
Lane::Lane(std::size_t room) : room_(room < 1 ? 1 : room), thread_([this] { work(); }) {}

Lane::~Lane() {
  {
    std::lock_guard hold(mutex_);
    closing_ = true;
    waiting_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

void Lane::post(std::function<void()> task) {
  {
    std::unique_lock hold(mutex_);
    changed_.wait(hold, [this] { return waiting_.size() < room_; });
    waiting_.push_back(std::move(task));
  }
  changed_.notify_all();
}

bool Lane::try_post(std::function<void()> task) {
  {
    std::lock_guard hold(mutex_);
    if (waiting_.size() >= room_) return false;
    waiting_.push_back(std::move(task));
  }
  changed_.notify_all();
  return true;
}

void Lane::drain() {
  std::unique_lock hold(mutex_);
  // The running task has already left the queue, so an empty queue alone does not mean the work is
  // done.
  changed_.wait(hold, [this] { return waiting_.empty() && !running_; });
  // The exchange clears the failure, so a later `drain` does not throw it again.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void Lane::work() {
  std::unique_lock hold(mutex_);
  for (;;) {
    changed_.wait(hold, [this] { return closing_ || !waiting_.empty(); });
    if (closing_) return;
    std::function<void()> task = std::move(waiting_.front());
    waiting_.pop_front();
    running_ = true;
    hold.unlock();
    changed_.notify_all();
    std::exception_ptr thrown;
    try {
      task();
    } catch (...) {
      thrown = std::current_exception();
    }
    // Destroys the task's captures with the mutex free and before `running_` falls, so they are
    // gone when `drain` returns.
    task = nullptr;
    hold.lock();
    if (thrown && !failure_) failure_ = thrown;
    running_ = false;
    changed_.notify_all();
  }
}

}  // namespace runtime
