#include "runtime/tasks.h"

#include <utility>

namespace runtime {

Pool::~Pool() {
  std::vector<std::thread> threads;
  {
    std::lock_guard hold(mutex_);
    stopping_ = true;
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (auto& thread : threads) thread.join();
}

bool Pool::spawn(std::function<void()> task) {
  {
    std::lock_guard hold(mutex_);
    if (stopping_) return false;
    queue_.push_back(std::move(task));
    if (idle_ < queue_.size()) {
      threads_.emplace_back([this] { work(); });
      return true;
    }
  }
  wake_.notify_one();
  return true;
}

std::size_t Pool::threads() const {
  std::lock_guard hold(mutex_);
  return threads_.size();
}

void Pool::work() {
  std::unique_lock hold(mutex_);
  for (;;) {
    if (queue_.empty()) {
      if (stopping_) return;
      ++idle_;
      wake_.wait(hold, [this] { return stopping_ || !queue_.empty(); });
      --idle_;
      continue;
    }
    auto task = std::move(queue_.front());
    queue_.pop_front();
    hold.unlock();
    task();
    task = nullptr;
    hold.lock();
  }
}

void spawn(std::function<void()> task) {
  static Pool* const pool = new Pool();  // deliberately kept until the process ends
  pool->spawn(std::move(task));
}

}  // namespace runtime
