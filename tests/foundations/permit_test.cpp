/*
 * Checks that a counting semaphore and a single-permit lock serve their waiters first come, first
 * served. Each test takes the only permit, queues three threads in a known order through the
 * helper class, then releases the permit and compares the order in which they got through.
 */
#include "runtime/permit.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "runtime/semaphore.h"

namespace {

// Starts `count` waiters, each only once the one before it waits, and records the order in
// which they get through. `take(i)` is waiter i's wait; `waiters()` counts those waiting.
class Arrivals {
 public:
  // The caller must already hold the permit, or the waiter count would not reach i + 1 and the
  // loop would spin on.
  template <typename Take, typename Waiters>
  void start(int count, Take take, Waiters waiters) {
    for (int i = 0; i < count; ++i) {
      threads_.emplace_back([this, take, i] {
        // The permit stays in `got` until the lambda returns, after the index is recorded. With
        // one permit, the recorded order is therefore the order of handing over.
        auto got = take(i);
        if (!got) return;
        std::lock_guard hold(mutex_);
        order_.push_back(i);
      });
      while (waiters() != static_cast<std::size_t>(i + 1)) std::this_thread::yield();
    }
  }
  std::vector<int> finish() {
    // After the joins no thread can touch the list, so it is read without the mutex.
    threads_.clear();  // joins
    return order_;
  }

 private:
  std::vector<std::jthread> threads_;
  std::mutex mutex_;
  std::vector<int> order_;
};

TEST(Semaphore, HandsPermitsOutInArrivalOrder) {
  runtime::Semaphore permits(1);
  auto held = permits.acquire({});
  ASSERT_TRUE(held);
  EXPECT_FALSE(permits.try_acquire());

  Arrivals arrivals;
  arrivals.start(
      3, [&](int) { return permits.acquire({}); }, [&] { return permits.waiters(); });
  held.reset();
  EXPECT_EQ(arrivals.finish(), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(permits.try_acquire());
}

TEST(Semaphore, AStoppedWaiterGivesItsTurnToTheNext) {
  runtime::Semaphore permits(1);
  auto held = permits.acquire({});
  ASSERT_TRUE(held);

  std::stop_source middle;
  Arrivals arrivals;
  // Only waiter 1 gets a token that can be stopped; a default-constructed stop_token never reports
  // a stop.
  arrivals.start(
      3, [&](int i) { return permits.acquire(i == 1 ? middle.get_token() : std::stop_token()); },
      [&] { return permits.waiters(); });
  // The permit is released only after the count has dropped to 2, so the stopped waiter has left
  // the queue before anyone is served.
  middle.request_stop();
  while (permits.waiters() != 2) std::this_thread::yield();
  held.reset();
  EXPECT_EQ(arrivals.finish(), (std::vector<int>{0, 2}));

  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_FALSE(permits.acquire(stopped.get_token()));
}

TEST(OnePermit, CallersTakeItInTheOrderTheyAsked) {
  runtime::OnePermit lock;
  // The optional lets the test give the permit back at a chosen moment with reset().
  std::optional<runtime::OnePermit::Hold> held = lock.take();
  EXPECT_FALSE(lock.try_take());

  Arrivals arrivals;
  arrivals.start(
      3, [&](int) { return std::optional(lock.take()); }, [&] { return lock.waiters(); });
  EXPECT_FALSE(lock.try_take());  // no jumping the queue, even at the moment it is freed
  held.reset();
  EXPECT_EQ(arrivals.finish(), (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(lock.try_take());
}

}  // namespace
