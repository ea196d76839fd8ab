/*
 * Checks that a lane runs its tasks one after another, limits how many may wait, and reports a
 * failure through drain(). The tests share plain, unlocked variables with the tasks and read them
 * only after drain() has returned.
 */
#include "runtime/lane.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <vector>

namespace {

TEST(Lane, RunsTasksInOrderAndDrainWaitsForThem) {
  runtime::Lane lane(2);
  std::vector<int> seen;  // touched only by the lane's thread until the drain
  // A hundred posts go through a lane with room for two, so post must wait for room rather than
  // drop a task.
  for (int i = 0; i < 100; ++i) lane.post([&seen, i] { seen.push_back(i); });
  lane.drain();
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST(Lane, TakesNoMoreThanItsRoomBehindTheRunningTask) {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  int ran = 0;
  runtime::Lane lane(1);
  lane.post([&started, released] {
    started.set_value();
    released.wait();
  });
  // Once the first task is running it no longer takes up the single waiting place. The next
  // try_post then fits and the one after is refused; had it run, the count would be 11, not 1.
  started.get_future().wait();
  EXPECT_TRUE(lane.try_post([&ran] { ++ran; }));
  EXPECT_FALSE(lane.try_post([&ran] { ran += 10; }));
  release.set_value();
  lane.drain();
  EXPECT_EQ(ran, 1);
  EXPECT_TRUE(lane.try_post([&ran] { ++ran; }));
  lane.drain();
  EXPECT_EQ(ran, 2);
}

TEST(Lane, DrainRethrowsTheFirstFailureOnce) {
  runtime::Lane lane(4);
  int after = 0;
  lane.post([] { throw std::runtime_error("first"); });
  lane.post([] { throw std::runtime_error("second"); });
  lane.post([&after] { ++after; });
  try {
    lane.drain();
    FAIL() << "no exception";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "first");
  }
  EXPECT_EQ(after, 1);
  EXPECT_NO_THROW(lane.drain());
}

}  // namespace
