#pragma once
// An action of the line plan window that reaches past the plan's own
// operations: Stop, which asks the plan's line to send nothing after the
// unit it is sending to (at once, not behind the running send). The grid's
// identify of one unit is the plan model's own (`identify_plan_unit`).
// GUI thread.
//
//   stop_line_plan(model.plan_model());     // only while the plan is applying

namespace veltrix::appmodel {

class PlanModel;

// Nothing unless a plan is open in the applying step with a line to serve it.
void stop_line_plan(PlanModel& plan);

}  // namespace veltrix::appmodel
