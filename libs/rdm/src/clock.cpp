#include "veltrix/rdm/clock.hpp"

#include <thread>

namespace veltrix::rdm {

Instant SystemClock::now() {
  return std::chrono::steady_clock::now();
}

std::uint64_t SystemClock::unix_ms() {
  using namespace std::chrono;
  const auto ms = floor<milliseconds>(system_clock::now()).time_since_epoch().count();
  return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

void SystemClock::sleep(Duration duration) {
  if (duration > Duration::zero()) std::this_thread::sleep_for(duration);
}

Clock& system_clock() {
  // No state, so sharing it is safe; never destroyed, so a line's thread
  // still reading the time while the program ends finds it there.
  static SystemClock* const clock = new SystemClock;
  return *clock;
}

std::shared_ptr<Clock> or_system_clock(std::shared_ptr<Clock> clock) {
  if (clock) return clock;
  return std::shared_ptr<Clock>(&system_clock(), [](Clock*) {});
}

}  // namespace veltrix::rdm
