// Stop and identify from the line plan window.

#include "veltrix/appmodel/plan/line_plan_actions.hpp"

#include <QtCore/QCoreApplication>

#include "failure_text.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/client/line/line_client.hpp"

namespace veltrix::appmodel {

void stop_line_plan(PlanModel& plan_model) {
  const auto& plan = plan_model.line_plan();
  if (!plan || plan->phase != LinePlanState::Phase::Applying) return;
  if (LineClientPtr line = plan_model.plan_client(plan->universe)) line->cancel_plan();
}

void identify_plan_unit(PlanModel& plan_model, const std::string& uid) {
  AppModel& model = plan_model.model();
  QPointer<AppModel> self(&model);
  model.output_model().toggle_identify(uid, [self, uid](const ClientError& error) {
    if (!self || !self->plan_model().line_plan()) return;
    LinePlanState plan = *self->plan_model().line_plan();
    const std::string text = failure_text(self->temperature_unit(), std::make_exception_ptr(error));
    plan.problem = QCoreApplication::translate("LinePlan", "Identify on row %1: %2")
                       .arg(static_cast<qlonglong>(plan.row_of(uid).value_or(0)))
                       .arg(QString::fromStdString(text))
                       .toStdString();
    self->plan_model().set_line_plan(plan);
  });
}

}  // namespace veltrix::appmodel
