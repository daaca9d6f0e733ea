#pragma once
// FakeClock: a Clock whose time moves only when told. sleep() returns at once
// after moving the time on by the duration asked, and remembers each sleep, so
// a test can check how long the code under test meant to wait.
//
//   auto clock = std::make_unique<FakeClock>();
//   FakeClock* time = clock.get();              // keep a handle before moving it
//   Controller line(std::move(transport), me, std::move(clock));
//   ... time->sleeps()  // e.g. {500ms} after an ACK_TIMER of 00 05
//
// Its wall time (unix_ms) starts at 2026-01-01 00:00:00 UTC and moves with
// every sleep and advance; set_unix_ms moves it alone, as when the system's
// time is set.
//
// Safe to use from several threads (a test may raise flags or read the time
// from another thread).

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "veltrix/rdm/clock.hpp"

namespace veltrix::testing {

class FakeClock final : public rdm::Clock {
 public:
  using Duration = rdm::Duration;
  using Instant = rdm::Instant;

  // Starts at an arbitrary fixed instant (well away from the epoch).
  FakeClock();

  // The wall time the clock starts at (2026-01-01 00:00:00 UTC).
  static constexpr std::uint64_t kStartUnixMs = 1'767'225'600'000;

  Instant now() override;
  // Whole milliseconds of the wall time (a sleep of 1.5 ms moves it by the
  // whole milliseconds crossed).
  std::uint64_t unix_ms() override;
  // Moves the time on by `duration` (nothing for zero or less; never past the
  // latest instant, where the time then stays) and records it, then runs the
  // sleep hook, if any.
  void sleep(Duration duration) override;

  // Moves the time on without recording a sleep (time spent elsewhere).
  void advance(Duration duration);
  // Sets the wall time alone; the monotonic time stays.
  void set_unix_ms(std::uint64_t ms);

  // The instant the clock started at, and the time since.
  Instant start() const { return start_; }
  Duration elapsed();

  // Every sleep asked for, in order (zero or negative ones included).
  std::vector<Duration> sleeps();
  // The sum of the sleeps (at most Duration::max()).
  Duration slept();

  // Runs after each sleep with the sleep's duration (on the sleeping thread);
  // e.g. raise a cancellation flag after the third slice.
  void on_sleep(std::function<void(Duration)> hook);

 private:
  std::mutex mutex_;
  const Instant start_;
  Instant now_;
  // The wall time, in the monotonic clock's units, since 1970.
  Duration wall_;
  std::vector<Duration> sleeps_;
  std::function<void(Duration)> hook_;
};

}  // namespace veltrix::testing
