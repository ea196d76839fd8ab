#include "runtime/tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>

namespace {

// A gate that tasks wait at until the test opens it.
class Gate {
 public:
  void wait() {
    std::unique_lock hold(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(hold, [this] { return open_; });
  }
  void wait_for_waiters(int count) {
    std::unique_lock hold(mutex_);
    changed_.wait(hold, [&] { return waiting_ >= count; });
  }
  void open() {
    std::lock_guard hold(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  bool open_ = false;
};

TEST(Pool, GrowsWhileEveryThreadWaits) {
  Gate gate;
  std::atomic<int> finished = 0;
  {
    runtime::Pool pool;
    // Eight tasks that all wait at once: each one needs a thread of its own.
    for (int i = 0; i < 8; ++i) {
      ASSERT_TRUE(pool.spawn([&] {
        gate.wait();
        ++finished;
      }));
    }
    gate.wait_for_waiters(8);
    EXPECT_EQ(pool.threads(), 8u);
    gate.open();
  }  // the destructor lets every task end before it returns
  EXPECT_EQ(finished.load(), 8);
}

TEST(Pool, RunsQueuedTasksBeforeShuttingDown) {
  std::atomic<int> ran = 0;
  {
    runtime::Pool pool;
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(pool.spawn([&] { ++ran; }));
  }
  EXPECT_EQ(ran.load(), 50);
}

}  // namespace
