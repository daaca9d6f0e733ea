/*
 * Ties the recovery model to the AppModel it is given and defaults its destructor out of line.
 */
#include "veltrix/appmodel/recovery/recovery_model.hpp"

namespace veltrix::appmodel {

RecoveryModel::RecoveryModel(AppModel& model) : model_(model) {}

RecoveryModel::~RecoveryModel() = default;

}  // namespace veltrix::appmodel
