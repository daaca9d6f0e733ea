// The at-once stops of reading: the discovery and the snapshot in progress
// end on the line's flag, past its queue, so a Stop answers while the line
// is busy. On a rig every universe's line is told.

#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/client/line/reading_line.hpp"

namespace veltrix::appmodel {
namespace {

template <class Stop>
void each_line(const CoreActions& core, Stop stop) {
  if (LineOf<client::ReadingLine> line = core.client()) stop(*line);
  for (const auto& [universe, line] : lines_of<client::ReadingLine>(core.rig_lines()))
    if (line) stop(*line);
}

}  // namespace

void ReadingModel::stop_discovery() {
  each_line(actions_, [](client::ReadingLine& line) { line.stop_discovery(); });
}

void ReadingModel::cancel_snapshot() {
  each_line(actions_, [](client::ReadingLine& line) { line.cancel_snapshot(); });
}

}  // namespace veltrix::appmodel
