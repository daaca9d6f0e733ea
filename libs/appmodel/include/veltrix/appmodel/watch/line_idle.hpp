#pragma once
// Line idle: whether nothing else holds the single line, so the presence
// watch may probe it. Anything running on the line (a user action, reads, a
// monitor, a walk, held DMX output, an assistant driving or monitoring) and
// any open sheet that works on the line holds it, even while the technician
// only looks at the sheet. The watch model answers it
// (`WatchModel::line_holder`); this form asks the core's watch model.

#include <optional>
#include <string_view>

namespace veltrix::appmodel {

class AppModel;

// The first thing found holding the line, tested in this order: "busy",
// "scanning", "reading", "monitor", "line monitor", "identify walk",
// "channel walk", "sweep", "dmx sheet", "dmx hold", "load test", "finish",
// "config edit", "line plan", "label edit", "template", "assistant driving",
// "assistant monitoring"; none when the line is idle.
std::optional<std::string_view> line_holder(const AppModel& model);

inline bool line_idle(const AppModel& model) {
  return !line_holder(model);
}

}  // namespace veltrix::appmodel
