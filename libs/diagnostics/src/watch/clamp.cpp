/*
 * Keeps the length and polling interval of both kinds of watch request within bounds. The interval
 * is limited by the already clamped duration, not by the raw seconds.
 */
#include "veltrix/diagnostics/watch/clamp.hpp"

#include <algorithm>

#include "veltrix/diagnostics/watch/watch_request.hpp"

namespace veltrix::diagnostics::watch {
namespace {
constexpr std::uint32_t kLongestS = 600;
constexpr std::chrono::milliseconds kShortestInterval{100};
}  // namespace

std::chrono::milliseconds clamped_duration(std::uint32_t seconds) {
  return std::chrono::seconds(std::clamp<std::uint32_t>(seconds, 1, kLongestS));
}

std::chrono::milliseconds clamped_interval(std::uint32_t interval_ms,
                                           std::chrono::milliseconds duration) {
  // The floor is applied first, then the cap. The duration is at least 1 s, so the cap never
  // undercuts the 100 ms floor: 20 ms gives 100, and 5000 ms in a 2 s watch gives 2000.
  return std::min(std::max(std::chrono::milliseconds(interval_ms), kShortestInterval), duration);
}

std::chrono::milliseconds WatchRequest::duration() const { return clamped_duration(seconds); }
std::chrono::milliseconds WatchRequest::interval() const {
  return clamped_interval(interval_ms, duration());
}
std::chrono::milliseconds LineWatchRequest::duration() const { return clamped_duration(seconds); }
std::chrono::milliseconds LineWatchRequest::interval() const {
  return clamped_interval(interval_ms, duration());
}

}  // namespace veltrix::diagnostics::watch
