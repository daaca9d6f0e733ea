#pragma once
// A DMX hold request of a sheet: the sheet's plan, its placement and frame
// length, sent on a line client.

#include <QtCore/QFuture>
#include <optional>
#include <utility>

#include "veltrix/appmodel/states/dmx_state.hpp"
#include "veltrix/client/line/output_line.hpp"

namespace veltrix::appmodel::output {

// Holds `sheet`'s plan for its unit; with `placed` the sheet's placement
// goes along (re-holds), and a full frame asks for 512 slots.
inline QFuture<tasks::output::HoldReport> hold(client::OutputLine& line,
                                               const DmxState& sheet, bool placed) {
  const DmxPlan plan = sheet.plan();
  std::optional<std::pair<std::int64_t, std::int64_t>> placement;
  if (placed && sheet.placed) placement = std::pair<std::int64_t, std::int64_t>(*sheet.placed);
  std::optional<std::int64_t> slots;
  if (sheet.full_frame) slots = 512;
  return line.hold_dmx(sheet.uid, plan.all, plan.levels, placement, slots);
}

}  // namespace veltrix::appmodel::output
