#include "veltrix/rdm/clock.hpp"

#include <thread>

namespace veltrix::rdm {

Instant SystemClock::now() {
  return std::chrono::steady_clock::now();
}

void SystemClock::sleep(Duration duration) {
  if (duration > Duration::zero()) std::this_thread::sleep_for(duration);
}

Clock& system_clock() {
  static SystemClock clock;  // no state: sharing it is safe
  return clock;
}

}  // namespace veltrix::rdm
