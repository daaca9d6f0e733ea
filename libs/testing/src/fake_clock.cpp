/*
 * A clock for tests that keeps a monotonic instant and a wall time, both moved by sleep() and
 * advance() without any real waiting. sleep() also records what was asked and calls a hook. One
 * mutex guards the shared state, and sums stop at the largest value instead of overflowing.
 */
#include "veltrix/testing/fake_clock.hpp"

#include <chrono>

namespace veltrix::testing {
namespace {

// `at` moved on by `duration` (nothing for zero or less), stopping at the
// latest instant the clock can show.
FakeClock::Instant later(FakeClock::Instant at, FakeClock::Duration duration) {
  if (duration <= FakeClock::Duration::zero()) return at;
  // Compared by subtraction, because the sum itself could overflow. This needs `at` not to lie
  // before the epoch, which holds as the clock starts a year after it and only moves forward.
  if (duration >= FakeClock::Instant::max() - at) return FakeClock::Instant::max();
  return at + duration;
}

// `wall` moved on by `duration`, stopping at the longest span it can hold.
FakeClock::Duration later(FakeClock::Duration wall, FakeClock::Duration duration) {
  if (duration <= FakeClock::Duration::zero()) return wall;
  if (duration >= FakeClock::Duration::max() - wall) return FakeClock::Duration::max();
  return wall + duration;
}

FakeClock::Duration wall_of(std::uint64_t ms) {
  using std::chrono::milliseconds;
  const auto most = std::chrono::duration_cast<milliseconds>(FakeClock::Duration::max()).count();
  // Capped before converting, since a larger count of milliseconds would overflow the clock's
  // finer unit.
  if (ms >= static_cast<std::uint64_t>(most)) return FakeClock::Duration::max();
  return milliseconds(static_cast<milliseconds::rep>(ms));
}

}  // namespace

FakeClock::FakeClock()
    : start_(Instant{} + std::chrono::hours(24 * 365)), now_(start_), wall_(wall_of(kStartUnixMs)) {}

std::uint64_t FakeClock::unix_ms() {
  std::lock_guard lock(mutex_);
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(wall_).count());
}

// Moves the wall time alone, forward or back; now() and elapsed() do not notice.
void FakeClock::set_unix_ms(std::uint64_t ms) {
  std::lock_guard lock(mutex_);
  wall_ = wall_of(ms);
}

FakeClock::Instant FakeClock::now() {
  std::lock_guard lock(mutex_);
  return now_;
}

void FakeClock::sleep(Duration duration) {
  std::function<void(Duration)> hook;
  {
    std::lock_guard lock(mutex_);
    // Recorded as asked, zero and negative durations included, though those do not move the clock.
    sleeps_.push_back(duration);
    now_ = later(now_, duration);
    wall_ = later(wall_, duration);
    hook = hook_;
  }
  // Called on a copy with the lock released, so the hook may use the clock itself, and it sees the
  // time after the sleep.
  if (hook) hook(duration);
}

// Unlike sleep(), leaves no record and calls no hook.
void FakeClock::advance(Duration duration) {
  std::lock_guard lock(mutex_);
  now_ = later(now_, duration);
  wall_ = later(wall_, duration);
}

FakeClock::Duration FakeClock::elapsed() {
  std::lock_guard lock(mutex_);
  return now_ - start_;
}

std::vector<FakeClock::Duration> FakeClock::sleeps() {
  std::lock_guard lock(mutex_);
  return sleeps_;
}

// Counts sleeps only, so after an advance() it can be less than elapsed().
FakeClock::Duration FakeClock::slept() {
  std::lock_guard lock(mutex_);
  Duration total{};
  for (auto d : sleeps_) {
    if (d <= Duration::zero()) continue;
    if (d >= Duration::max() - total) return Duration::max();
    total += d;
  }
  return total;
}

void FakeClock::on_sleep(std::function<void(Duration)> hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

}  // namespace veltrix::testing
