#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace runtime {

// Threads that run tasks. Whenever a task arrives and no thread is free, the pool starts
// another one, so tasks that wait on the network never hold back the tasks behind them.
// Idle threads wait for the next task. Safe from any thread.
class Pool {
 public:
  Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  // Refuses new tasks, lets the queued and running ones end, then joins every thread.
  ~Pool();

  // Queues the task; false once the pool is shutting down (the task is dropped unrun).
  bool spawn(std::function<void()> task);

  // Threads started so far.
  std::size_t threads() const;

 private:
  void work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

// Runs the task on the process-wide pool, which is never torn down: tasks still running
// when the process ends are simply cut off. Safe from any thread.
void spawn(std::function<void()> task);

}  // namespace runtime
