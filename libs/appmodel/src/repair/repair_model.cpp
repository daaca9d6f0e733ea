/*
 * Builds the repair model on its app model; destruction is defaulted.
 */
#include "veltrix/appmodel/repair/repair_model.hpp"

namespace veltrix::appmodel {

RepairModel::RepairModel(AppModel& model) : model_(model) {}

RepairModel::~RepairModel() = default;

}  // namespace veltrix::appmodel
