#include "runtime/tasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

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

// Waits until the pool has no more than `count` threads; false after a generous watchdog.
bool wait_for_threads(const runtime::Pool& pool, std::size_t count) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (pool.threads() > count) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(Pool, IdleThreadsRetireAndBusyOnesComeBack) {
  runtime::Pool pool(std::chrono::milliseconds(50));
  for (int round = 0; round < 2; ++round) {
    Gate gate;
    std::atomic<int> finished = 0;
    for (int i = 0; i < 300; ++i) {
      ASSERT_TRUE(pool.spawn([&] {
        gate.wait();
        ++finished;
      }));
    }
    gate.wait_for_waiters(300);
    EXPECT_EQ(pool.threads(), 300u);
    gate.open();
    EXPECT_TRUE(wait_for_threads(pool, 0)) << pool.threads() << " threads stayed";
    EXPECT_EQ(finished.load(), 300);
  }
}

TEST(Pool, ATaskThatThrowsEndsAloneAndThePoolGoesOn) {
  runtime::Pool pool;
  std::promise<void> ran;
  ASSERT_TRUE(pool.spawn([] { throw std::runtime_error("a failing task"); }));
  ASSERT_TRUE(pool.spawn([] { throw 7; }));
  ASSERT_TRUE(pool.spawn([] { throw std::bad_alloc(); }));
  ASSERT_TRUE(pool.spawn([&] { ran.set_value(); }));
  EXPECT_EQ(ran.get_future().wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

TEST(Pool, AClosedPoolRefusesNewTasks) {
  runtime::Pool pool;
  std::atomic<int> ran = 0;
  ASSERT_TRUE(pool.spawn([&] { ++ran; }));
  pool.close();
  EXPECT_EQ(ran.load(), 1);
  EXPECT_EQ(pool.threads(), 0u);
  EXPECT_FALSE(pool.spawn([&] { ++ran; }));
  pool.close();
  EXPECT_EQ(ran.load(), 1);
}

// The last reference to a pool may go with its own task; the pool then closes from inside
// that task's thread, which it lets end instead of joining it.
TEST(Pool, ReleasedByItsOwnLastTask) {
  auto pool = std::make_shared<runtime::Pool>();
  const std::weak_ptr<runtime::Pool> watched = pool;
  Gate gate;
  ASSERT_TRUE(pool->spawn([&gate, owned = pool] { gate.wait(); }));
  gate.wait_for_waiters(1);
  pool.reset();
  gate.open();
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!watched.expired() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(watched.expired());
}

}  // namespace
