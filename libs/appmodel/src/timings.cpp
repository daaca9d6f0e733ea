#include "veltrix/appmodel/timings.hpp"

#include <algorithm>

namespace veltrix::appmodel {

Timings Timings::shrunk(int factor) const {
  auto shrink = [factor](std::chrono::milliseconds d) {
    return std::max(std::chrono::milliseconds(1), d / std::max(factor, 1));
  };
  return {shrink(widget_watch), shrink(replug_wait), shrink(presence_every), shrink(discovery_poll),
          shrink(read_stop_poll), shrink(reconnect_notice), shrink(backup_check_most),
          shrink(backup_notice)};
}

}  // namespace veltrix::appmodel
