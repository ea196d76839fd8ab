#include "runtime/tasks.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace runtime {

struct Pool::State {
  explicit State(std::chrono::milliseconds limit) : idle_limit(limit) {}

  const std::chrono::milliseconds idle_limit;
  mutable std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> queue;
  std::list<std::thread> threads;
  std::vector<std::thread> retired;  // ended on their own, not yet joined
  std::size_t idle = 0;
  bool stopping = false;

  // Joins the threads that ended on their own.
  void join_retired() {
    std::vector<std::thread> ended;
    {
      std::lock_guard hold(mutex);
      ended.swap(retired);
    }
    for (auto& thread : ended) thread.join();
  }

  // Hands the calling thread's handle over to be joined by someone else. Mutex held.
  void retire_self() {
    const auto self = std::find_if(threads.begin(), threads.end(), [](const std::thread& thread) {
      return thread.get_id() == std::this_thread::get_id();
    });
    if (self == threads.end()) return;  // `close` holds it already
    retired.push_back(std::move(*self));
    threads.erase(self);
  }
};

namespace {

void work(const std::shared_ptr<Pool::State>& state) {
  std::unique_lock hold(state->mutex);
  for (;;) {
    if (state->queue.empty()) {
      if (state->stopping) return;  // `close` joins this thread
      ++state->idle;
      const bool woken = state->wake.wait_for(
          hold, state->idle_limit, [&] { return state->stopping || !state->queue.empty(); });
      --state->idle;
      if (woken) continue;
      state->retire_self();  // idle too long
      return;
    }
    auto task = std::move(state->queue.front());
    state->queue.pop_front();
    hold.unlock();
    try {
      task();
    } catch (...) {
      // The task has answered whatever it could; its failure ends it, not the thread.
    }
    task = nullptr;
    hold.lock();
  }
}

}  // namespace

Pool::Pool(std::chrono::milliseconds idle_limit) : state_(std::make_shared<State>(idle_limit)) {}

Pool::~Pool() {
  close();
}

void Pool::close() {
  std::call_once(closed_, [this] {
    {
      std::lock_guard hold(state_->mutex);
      state_->stopping = true;
    }
    state_->wake.notify_all();
    for (;;) {
      std::vector<std::thread> ending;
      {
        std::lock_guard hold(state_->mutex);
        ending.swap(state_->retired);
        for (auto& thread : state_->threads) ending.push_back(std::move(thread));
        state_->threads.clear();
      }
      if (ending.empty()) return;
      for (auto& thread : ending) {
        if (thread.get_id() == std::this_thread::get_id()) {
          thread.detach();  // it holds the state and ends once its task returns
        } else {
          thread.join();
        }
      }
    }
  });
}

bool Pool::spawn(std::function<void()> task) {
  state_->join_retired();
  {
    std::lock_guard hold(state_->mutex);
    if (state_->stopping) return false;
    state_->queue.push_back(std::move(task));
    if (state_->idle < state_->queue.size()) {
      try {
        state_->threads.emplace_back([state = state_] { work(state); });
        return true;
      } catch (const std::system_error&) {
        // A busy thread takes the task when it is free; with none, nobody would.
        if (state_->threads.empty()) {
          state_->queue.pop_back();
          return false;
        }
      }
    }
  }
  state_->wake.notify_one();
  return true;
}

std::size_t Pool::threads() const {
  std::lock_guard hold(state_->mutex);
  return state_->threads.size();
}

bool spawn(std::function<void()> task) {
  static Pool* const pool = new Pool();  // deliberately kept until the process ends
  return pool->spawn(std::move(task));
}

}  // namespace runtime
