// How long a watch runs and how often it polls, as clamped.

#include "veltrix/diagnostics/watch/watch_request.hpp"

#include "veltrix/diagnostics/poll/clamp.hpp"

namespace veltrix::diagnostics::watch {

std::chrono::milliseconds WatchRequest::duration() const { return poll::clamped_duration(seconds); }
std::chrono::milliseconds WatchRequest::interval() const {
  return poll::clamped_interval(interval_ms, duration());
}
std::chrono::milliseconds LineWatchRequest::duration() const { return poll::clamped_duration(seconds); }
std::chrono::milliseconds LineWatchRequest::interval() const {
  return poll::clamped_interval(interval_ms, duration());
}

}  // namespace veltrix::diagnostics::watch
