// The clamps of a load request and the time left of a load in progress.

#include <algorithm>
#include <limits>

#include "veltrix/tasks/load/load_hold.hpp"
#include "veltrix/tasks/load/load_request.hpp"
#include "veltrix/tasks/poll/clamp.hpp"

namespace veltrix::tasks::load {

std::chrono::milliseconds LoadRequest::duration() const {
  return poll::clamped_duration(seconds);
}

// Limited by the clamped duration, not by the raw seconds.
std::chrono::milliseconds LoadRequest::interval() const {
  return poll::clamped_interval(interval_ms, duration());
}

std::uint64_t ends_at(std::uint64_t started_ms, std::chrono::milliseconds duration) {
  const auto ms = static_cast<std::uint64_t>(std::max<std::int64_t>(duration.count(), 0));
  const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  // Tested by subtraction, because the sum itself could wrap; a start within ms of the maximum
  // gives the maximum.
  return started_ms > most - ms ? most : started_ms + ms;
}

std::chrono::milliseconds LoadHold::left(std::uint64_t now_unix_ms,
                                         std::chrono::steady_clock::time_point now) const {
  std::chrono::milliseconds wall{0};
  if (ends_ms > now_unix_ms) {
    // Unsigned, so this holds only after the test above.
    const std::uint64_t rest = ends_ms - now_unix_ms;
    const auto most = static_cast<std::uint64_t>(std::chrono::milliseconds::max().count());
    wall = std::chrono::milliseconds(static_cast<std::int64_t>(std::min(rest, most)));
  }
  if (!due) return wall;
  // Rounded up: 0.4 ms to go gives 1 ms, not 0, while the load is not yet due.
  const auto mono = *due > now ? std::chrono::ceil<std::chrono::milliseconds>(*due - now)
                               : std::chrono::milliseconds{0};
  // The nearer end wins, so a wall clock set back cannot stretch the load.
  return std::min(wall, mono);
}

}  // namespace veltrix::tasks::load
