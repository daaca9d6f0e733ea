/*
 * Constructs the connect model on a borrowed app model and destroys it.
 */
#include "veltrix/appmodel/connect/connect_model.hpp"

namespace veltrix::appmodel {

ConnectModel::ConnectModel(AppModel& model) : model_(model) {}

ConnectModel::~ConnectModel() = default;

}  // namespace veltrix::appmodel
