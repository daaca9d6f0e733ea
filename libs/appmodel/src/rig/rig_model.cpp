/*
 * Sets up the rig model with its app model; destruction is defaulted.
 */
#include "veltrix/appmodel/rig/rig_model.hpp"

namespace veltrix::appmodel {

RigModel::RigModel(AppModel& model) : model_(model) {}

RigModel::~RigModel() = default;

}  // namespace veltrix::appmodel
