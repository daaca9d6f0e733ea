#pragma once
// What the session answers of a step-by-step mode sweep: where the unit was
// found (what finishing puts back) and the modes still to enter, then, for
// each mode entered, its column and the plan of the channel walk started in
// it. The refusals a sweep meets on the session are here too.
//
//   auto started = line->mode_sweep_start(request);        // {original, pending}
//   while (auto step = line->mode_sweep_enter()) show(step->column, step->plan);
//   auto record = line->mode_sweep_finish();               // put back and filed

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/tasks/sweep/sweep_column.hpp"
#include "veltrix/tasks/sweep/sweep_record.hpp"
#include "veltrix/tasks/walk/walk_plan.hpp"

namespace veltrix::session {

inline constexpr const char* kWalkOpen =
    "a channel walk is open on this line; finish it before sweeping the unit's modes, since the walk is laid "
    "out from the mode the sweep would change";
inline constexpr const char* kNoModeSweep = "no mode sweep in progress";
inline constexpr const char* kNotSweepWithWayBack = "that task is not a mode sweep with a way back";

struct ModeSweepStart {
  tasks::sweep::Original original;  // what finishing puts back
  std::vector<std::uint8_t> pending;      // the modes to enter, in order
};

struct ModeSweepStep {
  tasks::sweep::SweepColumn column;            // the mode just entered
  std::optional<tasks::walk::WalkPlan> plan;  // the walk started in it
};

}  // namespace veltrix::session
