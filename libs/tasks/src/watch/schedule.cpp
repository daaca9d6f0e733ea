/*
 * Calls a poll at a fixed step until the duration has passed, the poll returns false or the caller
 * cancels.
 */
#include "veltrix/tasks/watch/schedule.hpp"

#include <algorithm>
#include <chrono>

namespace veltrix::tasks::watch {

namespace {
constexpr rdm::Duration kNap = std::chrono::milliseconds(50);
}

void run_schedule(rdm::Clock& clock, rdm::Duration duration, rdm::Duration step,
                  const std::function<bool(double seconds)>& poll,
                  const std::function<bool()>& cancelled) {
  const rdm::Instant start = clock.now();
  rdm::Instant due = start + step;
  while (clock.now() - start < duration) {
    for (rdm::Instant now = clock.now(); now < due; now = clock.now()) {
      // Short naps reread the clock, so an early wake-up does not bring the poll forward.
      clock.sleep(std::min<rdm::Duration>(due - now, kNap));
    }
    // Counted from the last due time, not from now, so slow polls do not shift the schedule; a
    // late one is followed at once by the next.
    due += step;
    const double t = std::chrono::duration<double>(clock.now() - start).count();
    if (!poll(t)) return;
    if (cancelled && cancelled()) return;
  }
}

}  // namespace veltrix::tasks::watch
