/*
 * Ties the assistant model to its application model; the constructor body starts nothing.
 */
#include "veltrix/appmodel/agent/agent_model.hpp"

namespace veltrix::appmodel {

AgentModel::AgentModel(AppModel& model) : model_(model) {}

AgentModel::~AgentModel() = default;

}  // namespace veltrix::appmodel
