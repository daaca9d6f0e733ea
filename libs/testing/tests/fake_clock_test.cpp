/*
 * Checks that the fake clock stops at its limits instead of wrapping, that its wall time follows
 * sleeps and advances yet can be set on its own, and that the real clock's wall time agrees with
 * the system's.
 */
#include "veltrix/testing/fake_clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace fake_clock_test {

using veltrix::testing::FakeClock;
using namespace std::chrono_literals;

TEST(FakeClock, TheLongestSleepSaturatesInsteadOfOverflowing) {
  FakeClock clock;
  clock.sleep(5ms);
  // A negative sleep moves nothing, yet it is one of the four entries counted at the end; the
  // advance is not.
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

}  // namespace fake_clock_test

namespace fake_clock_test {

TEST(FakeClock, WallTimeMovesWithSleepsAndAdvancesAndCanBeSetAlone) {
  FakeClock clock;
  EXPECT_EQ(clock.unix_ms(), FakeClock::kStartUnixMs);
  clock.sleep(1500us);
  clock.advance(2ms);
  clock.sleep(-5ms);
  EXPECT_EQ(clock.unix_ms(), FakeClock::kStartUnixMs + 3);  // 3.5 ms, whole ms only

  const auto before = clock.now();
  // Setting the wall time leaves the monotonic time alone, and later advances count on from the
  // new value.
  clock.set_unix_ms(0);
  EXPECT_EQ(clock.unix_ms(), 0u);
  EXPECT_EQ(clock.now(), before);
  clock.advance(1s);
  EXPECT_EQ(clock.unix_ms(), 1000u);

  clock.set_unix_ms(UINT64_MAX);  // beyond what the clock holds: it stays at its latest
  const auto latest = clock.unix_ms();
  // At the latest time a further hour must change nothing; a wrap would show as a different value.
  clock.sleep(1h);
  EXPECT_EQ(clock.unix_ms(), latest);
  EXPECT_GT(latest, 9'000'000'000'000u);  // past the year 2255
}

TEST(SystemClock, WallTimeIsTheSystemsInMilliseconds) {
  veltrix::rdm::SystemClock clock;
  const auto system = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // Read after the system's time, so it should not be smaller; the second of slack above allows
  // for a slow run.
  const auto ours = clock.unix_ms();
  EXPECT_LE(static_cast<std::int64_t>(ours) - system, 1000);
  EXPECT_GE(static_cast<std::int64_t>(ours), system);
}

}  // namespace fake_clock_test
