// Stop and identify from the line plan window; identify is the plan model's own.

#include "veltrix/appmodel/plan/line_plan_actions.hpp"

#include <QtCore/QCoreApplication>

#include "failure_text.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/client/line/plan_line.hpp"

namespace veltrix::appmodel {

// Acts only while the plan is being sent; in another phase, or with none open, it does nothing.
// The record is left as it is here: the task in apply_line_plan moves the phase on when the send
// ends.
void stop_line_plan(PlanModel& plan_model) {
  const auto& plan = plan_model.line_plan();
  if (!plan || plan->phase != LinePlanState::Phase::Applying) return;
  if (LineOf<client::PlanLine> line = plan_model.plan_client(plan->universe)) line->cancel_plan();
}

void PlanModel::identify_plan_unit(const std::string& uid) {
  QPointer<PlanModel> self(this);
  // The answer may come after the model is gone or the plan closed, so both are tested before the
  // record is touched.
  output_.toggle_identify(uid, [self, uid](const ClientError& error) {
    if (!self || !self->line_plan()) return;
    LinePlanState plan = *self->line_plan();
    const std::string text =
        failure_text(self->core_facts().temperature_unit(), std::make_exception_ptr(error));
    // Row 0 stands for a unit the open plan does not list.
    plan.problem = QCoreApplication::translate("LinePlan", "Identify on row %1: %2")
                       .arg(static_cast<qlonglong>(plan.row_of(uid).value_or(0)))
                       .arg(QString::fromStdString(text))
                       .toStdString();
    self->set_line_plan(plan);
  });
}

}  // namespace veltrix::appmodel
