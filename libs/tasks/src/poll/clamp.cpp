/*
 * Brings a requested poll duration and interval into range.
 */
#include "veltrix/tasks/poll/clamp.hpp"

#include <algorithm>

namespace veltrix::tasks::poll {
namespace {
constexpr std::uint32_t kLongestS = 600;
constexpr std::chrono::milliseconds kShortestInterval{100};
}  // namespace

// 0 becomes 1 s and 900 becomes 600 s.
std::chrono::milliseconds clamped_duration(std::uint32_t seconds) {
  return std::chrono::seconds(std::clamp<std::uint32_t>(seconds, 1, kLongestS));
}

// The duration is applied last and so caps the interval: 5000 ms within a duration of 1000 ms
// gives 1000, and 20 ms gives 100.
std::chrono::milliseconds clamped_interval(std::uint32_t interval_ms,
                                           std::chrono::milliseconds duration) {
  return std::min(std::max(std::chrono::milliseconds(interval_ms), kShortestInterval), duration);
}

}  // namespace veltrix::tasks::poll
