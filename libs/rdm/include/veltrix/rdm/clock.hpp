#pragma once
// Clock: the engine's one source of time. The controller and the hold-ending
// wrapper read the time and sleep only through a Clock, so tests can drive them
// with a fake one (veltrix::testing::FakeClock). A Clock tells two times: the
// monotonic instant that waits and deadlines are measured on, and the wall
// time that records are stamped with.

#include <chrono>
#include <cstdint>
#include <memory>

namespace veltrix::rdm {

// An instant of the monotonic clock, and a span of time between two.
using Instant = std::chrono::steady_clock::time_point;
using Duration = std::chrono::steady_clock::duration;

class Clock {
 public:
  virtual ~Clock() = default;
  // The current instant of a monotonic clock.
  virtual Instant now() = 0;
  // The wall time: milliseconds since 1970-01-01 UTC, rounded down; 0 for a
  // time before 1970. It may jump when the system's time is set.
  virtual std::uint64_t unix_ms() = 0;
  // Returns after `duration` has passed (at once for zero or less).
  virtual void sleep(Duration duration) = 0;
};

// The operating system's monotonic and real-time clocks; sleep blocks the calling thread.
// Stateless: any number of them may be used from any thread.
class SystemClock final : public Clock {
 public:
  Instant now() override;
  std::uint64_t unix_ms() override;
  void sleep(Duration duration) override;
};

// A process-wide SystemClock, for callers that take a Clock& but have none.
Clock& system_clock();
// `clock`, or where there is none the process-wide SystemClock, shared without
// owning it (it is never destroyed), for callers that keep a shared clock.
std::shared_ptr<Clock> or_system_clock(std::shared_ptr<Clock> clock);

}  // namespace veltrix::rdm
