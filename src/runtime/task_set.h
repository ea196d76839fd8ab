#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <utility>

#include "runtime/tasks.h"

namespace runtime {

// Tasks started together whose results are taken in the order in which they finish. All share
// one stop source: dropping the set requests stop, so tasks still running end early and their
// results are lost. A task that throws gives no result. One owner thread; the tasks run on the
// process-wide pool.
template <class T>
class TaskSet {
 public:
  TaskSet() : shared_(std::make_shared<Shared>()) {}
  ~TaskSet() { stop_.request_stop(); }
  TaskSet(const TaskSet&) = delete;
  TaskSet& operator=(const TaskSet&) = delete;

  // The token every task of the set is to hand to its waits and requests.
  std::stop_token token() const { return stop_.get_token(); }

  void spawn(std::function<T(std::stop_token)> task) {
    {
      std::lock_guard hold(shared_->mutex);
      ++shared_->running;
    }
    spawn_on_pool([shared = shared_, token = token(), task = std::move(task)] {
      std::optional<T> result;
      try {
        result.emplace(task(token));
      } catch (...) {
      }
      std::lock_guard hold(shared->mutex);
      --shared->running;
      shared->done.push_back(std::move(result));
      shared->wake.notify_all();
    });
  }

  // Waits for the next task to finish: its result, or an empty one for a task that threw;
  // nothing once every task has been taken.
  std::optional<std::optional<T>> next() {
    std::unique_lock hold(shared_->mutex);
    shared_->wake.wait(hold, [&] { return !shared_->done.empty() || shared_->running == 0; });
    if (shared_->done.empty()) return std::nullopt;
    auto result = std::move(shared_->done.front());
    shared_->done.pop_front();
    return result;
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::optional<T>> done;
    std::size_t running = 0;
  };

  static void spawn_on_pool(std::function<void()> task) { runtime::spawn(std::move(task)); }

  std::shared_ptr<Shared> shared_;
  std::stop_source stop_;
};

}  // namespace runtime
