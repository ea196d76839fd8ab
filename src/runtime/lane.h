#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace runtime {

// Runs tasks one after another, in the order given, on a thread of its own, with at most `room`
// tasks (at least one) waiting behind the one that runs. Lets a producer hand slow work aside and
// go on. Safe from any thread.
class Lane {
 public:
  explicit Lane(std::size_t room);
  Lane(const Lane&) = delete;
  Lane& operator=(const Lane&) = delete;
  // Drops the waiting tasks, lets the running one end and joins the thread.
  ~Lane();

  // Queues the task, first waiting while the lane is full.
  void post(std::function<void()> task);
  // Queues the task unless the lane is full; false then, and the task is dropped.
  bool try_post(std::function<void()> task);
  // Waits until every task posted so far has run, then rethrows the first exception a task
  // threw, if any.
  void drain();

 private:
  void work();

  const std::size_t room_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> waiting_;
  bool running_ = false;
  bool closing_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // started last, joined first
};

}  // namespace runtime
