/*
 * Divides a listed set of waits by one factor in a copy, leaving the original timings and any
 * unlisted wait as they were.
 */
#include "veltrix/appmodel/timings.hpp"

#include <algorithm>

namespace veltrix::appmodel {

Timings Timings::shrunk(int factor) const {
  auto shrink = [factor](std::chrono::milliseconds d) {
    // A factor below 1 counts as 1, and 20 ms shrunk by 50 gives 1 ms, not 0.
    return std::max(std::chrono::milliseconds(1), d / std::max(factor, 1));
  };
  Timings out = *this;
  for (std::chrono::milliseconds* wait :
       {&out.widget_watch, &out.replug_wait, &out.presence_every, &out.discovery_poll,
        &out.read_stop_poll, &out.reconnect_notice, &out.dmx_rehold, &out.dmx_watch,
        &out.sweep_progress, &out.identify_hold, &out.backup_check_most, &out.backup_notice})
    *wait = shrink(*wait);
  return out;
}

}  // namespace veltrix::appmodel
