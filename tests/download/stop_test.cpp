/*
 * Checks how a stop reaches waiting work. The first value sent over the channel stays, a destroyed
 * sender reads as a cancel and a closed receiver refuses values. A semaphore wait ends when a
 * permit comes free or when its stop token fires.
 */
#include "runtime/stop.h"

#include <gtest/gtest.h>

#include <thread>

#include "runtime/semaphore.h"

namespace {

using runtime::Stop;

TEST(StopChannel, CarriesOneValueAndADroppedSenderReadsAsCancel) {
  {
    auto [sender, receiver] = runtime::stop_channel();
    EXPECT_FALSE(receiver.received());
    EXPECT_FALSE(receiver.token().stop_requested());
    EXPECT_TRUE(sender.send(Stop::Pause));
    EXPECT_FALSE(sender.send(Stop::Cancel));
    EXPECT_EQ(receiver.received(), Stop::Pause);
    EXPECT_TRUE(receiver.token().stop_requested());
  }
  {
    auto [sender, receiver] = runtime::stop_channel();
    { const runtime::StopSender dropped = std::move(sender); }
    EXPECT_EQ(receiver.received(), Stop::Cancel);
    EXPECT_TRUE(receiver.token().stop_requested());
  }
  {
    auto [sender, receiver] = runtime::stop_channel();
    receiver.close();
    EXPECT_FALSE(sender.send(Stop::Pause));
    EXPECT_FALSE(receiver.received());
  }
}

TEST(Semaphore, AWaitEndsAtAPermitOrAtAStop) {
  runtime::Semaphore permits(1);
  std::stop_source never;
  auto first = permits.acquire(never.get_token());
  ASSERT_TRUE(first);

  auto [sender, receiver] = runtime::stop_channel();
  // Starts as true, so the false checked below must come from acquire. The send may come before or
  // after the wait begins; both end it.
  bool got = true;
  std::thread waiter([&, token = receiver.token()] { got = permits.acquire(token).has_value(); });
  sender.send(Stop::Pause);
  waiter.join();
  EXPECT_FALSE(got);

  bool second = false;
  std::thread taker([&] { second = permits.acquire(never.get_token()).has_value(); });
  // Gives back the single permit; without this the taker would wait for ever, as its token is
  // never stopped.
  first.reset();
  taker.join();
  EXPECT_TRUE(second);
}

}  // namespace
