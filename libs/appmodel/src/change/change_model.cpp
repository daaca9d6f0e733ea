/*
 * Builds the change model on the AppModel it is given.
 */
#include "veltrix/appmodel/change/change_model.hpp"

namespace veltrix::appmodel {

ChangeModel::ChangeModel(AppModel& model) : model_(model) {}

ChangeModel::~ChangeModel() = default;

}  // namespace veltrix::appmodel
