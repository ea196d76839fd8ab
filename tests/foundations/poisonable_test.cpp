/*
 * Checks that a value becomes permanently unavailable once an exception passes through a scope
 * holding its guard, and only then.
 */
#include "runtime/poisonable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Poisonable, AGuardLeftByAnExceptionPoisonsForGood) {
  runtime::Poisonable<int> value(1);
  {
    auto guard = value.lock();
    ASSERT_TRUE(guard.has_value());
    **guard = 2;
  }
  EXPECT_FALSE(value.poisoned());
  try {
    auto guard = value.lock();
    throw std::runtime_error("broken");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(value.poisoned());
  EXPECT_FALSE(value.lock().has_value());
  // The second attempt shows that a refused lock does not clear the poison.
  EXPECT_FALSE(value.lock().has_value());
}

TEST(Poisonable, AGuardTakenWhileUnwindingDoesNotPoisonOnItsOwn) {
  runtime::Poisonable<int> value(0);
  struct Cleanup {
    runtime::Poisonable<int>* target;
    ~Cleanup() {
      // An exception is already in flight when this guard is taken and still is when it goes, so
      // the number in flight is 1 both times. Merely asking whether one is in flight would poison
      // the value here.
      auto guard = target->lock();
      if (guard) **guard = 5;
    }
  };
  try {
    Cleanup cleanup{&value};
    throw std::runtime_error("unwind");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(value.poisoned());
}

}  // namespace
