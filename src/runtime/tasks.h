#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

namespace runtime {

// The answer to work that arrives once shutdown has begun.
inline constexpr std::string_view shutting_down = "Tavelo 正在退出";

// Threads that run tasks. Whenever a task arrives and no thread is free, the pool starts
// another one, so tasks that wait on the network never hold back the tasks behind them.
// A thread that stays idle for `idle_limit` ends; the next busy moment starts new ones.
// A task ends with its own failure: an exception it lets out is dropped at the top of the
// thread, never ending the program. Safe from any thread.
class Pool {
 public:
  explicit Pool(std::chrono::milliseconds idle_limit = std::chrono::seconds(30));
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  // Closes the pool.
  ~Pool();

  // Queues the task; false once the pool is closing, or when no thread can be started to run
  // it (the task is dropped unrun).
  bool spawn(std::function<void()> task);

  // Refuses new tasks, lets the queued and running ones end, then joins every thread. Later
  // calls wait for the first one. Called from one of the pool's own tasks (whose end then
  // released the pool's owner), it joins the others and lets the calling thread end on its own.
  void close();

  // Threads alive now, idle ones included.
  std::size_t threads() const;

  struct State;

 private:
  std::shared_ptr<State> state_;  // shared with every thread, which may outlive the pool
  std::once_flag closed_;
};

// Runs the task on the process-wide pool, which is never torn down: tasks still running
// when the process ends are simply cut off. False when no thread could take it. Safe from
// any thread.
bool spawn(std::function<void()> task);

}  // namespace runtime
