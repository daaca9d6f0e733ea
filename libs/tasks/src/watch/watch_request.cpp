// How long a watch runs and how often it polls, as clamped.

#include "veltrix/tasks/watch/watch_request.hpp"

#include "veltrix/tasks/poll/clamp.hpp"

namespace veltrix::tasks::watch {

std::chrono::milliseconds WatchRequest::duration() const { return poll::clamped_duration(seconds); }
std::chrono::milliseconds WatchRequest::interval() const {
  return poll::clamped_interval(interval_ms, duration());
}
std::chrono::milliseconds LineWatchRequest::duration() const { return poll::clamped_duration(seconds); }
std::chrono::milliseconds LineWatchRequest::interval() const {
  return poll::clamped_interval(interval_ms, duration());
}

}  // namespace veltrix::tasks::watch
