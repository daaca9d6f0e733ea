/*
 * Hands the app model to the plan model's model_ on construction.
 */
#include "veltrix/appmodel/plan/plan_model.hpp"

namespace veltrix::appmodel {

PlanModel::PlanModel(AppModel& model) : model_(model) {}

PlanModel::~PlanModel() = default;

}  // namespace veltrix::appmodel
