#pragma once
// Two actions of the line plan window that reach past the plan's own
// operations: Stop, which asks the plan's line to send nothing after the
// unit it is sending to (at once, not behind the running send), and the
// grid's identify of one unit, whose failure the plan shows as its problem
// rather than the error banner. GUI thread.
//
//   stop_line_plan(model.plan_model());     // only while the plan is applying
//   identify_plan_unit(model.plan_model(), "7FF0:00000001");

#include <string>

namespace veltrix::appmodel {

class PlanModel;

// Nothing unless a plan is open in the applying step with a line to serve it.
void stop_line_plan(PlanModel& plan);
// Lights the unit's identify or puts it out; a failure becomes the plan's
// problem "Identify on row {row}: {error}".
void identify_plan_unit(PlanModel& plan, const std::string& uid);

}  // namespace veltrix::appmodel
