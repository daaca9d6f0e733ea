#include "veltrix/testing/fake_clock.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using veltrix::testing::FakeClock;
using namespace std::chrono_literals;

TEST(FakeClock, TheLongestSleepSaturatesInsteadOfOverflowing) {
  FakeClock clock;
  clock.sleep(5ms);
  clock.sleep(-1ms);
  EXPECT_EQ(clock.elapsed(), FakeClock::Duration(5ms));

  clock.sleep(FakeClock::Duration::max());
  EXPECT_EQ(clock.now(), FakeClock::Instant::max());
  clock.sleep(FakeClock::Duration::max());
  clock.advance(1h);
  EXPECT_EQ(clock.now(), FakeClock::Instant::max());
  EXPECT_EQ(clock.slept(), FakeClock::Duration::max());
  EXPECT_EQ(clock.sleeps().size(), 4u);
}

}  // namespace
