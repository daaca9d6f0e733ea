#include "veltrix/testing/fake_clock.hpp"

#include <chrono>

namespace veltrix::testing {

FakeClock::FakeClock() : start_(Instant{} + std::chrono::hours(24 * 365)), now_(start_) {}

FakeClock::Instant FakeClock::now() {
  std::lock_guard lock(mutex_);
  return now_;
}

void FakeClock::sleep(Duration duration) {
  std::function<void(Duration)> hook;
  {
    std::lock_guard lock(mutex_);
    sleeps_.push_back(duration);
    if (duration > Duration::zero()) now_ += duration;
    hook = hook_;
  }
  if (hook) hook(duration);
}

void FakeClock::advance(Duration duration) {
  std::lock_guard lock(mutex_);
  if (duration > Duration::zero()) now_ += duration;
}

FakeClock::Duration FakeClock::elapsed() {
  std::lock_guard lock(mutex_);
  return now_ - start_;
}

std::vector<FakeClock::Duration> FakeClock::sleeps() {
  std::lock_guard lock(mutex_);
  return sleeps_;
}

FakeClock::Duration FakeClock::slept() {
  std::lock_guard lock(mutex_);
  Duration total{};
  for (auto d : sleeps_)
    if (d > Duration::zero()) total += d;
  return total;
}

void FakeClock::on_sleep(std::function<void(Duration)> hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

}  // namespace veltrix::testing
