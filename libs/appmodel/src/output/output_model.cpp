/*
 * Builds the output model around its AppModel, with default destruction.
 */
#include "veltrix/appmodel/output/output_model.hpp"

namespace veltrix::appmodel {

OutputModel::OutputModel(AppModel& model) : model_(model) {}

OutputModel::~OutputModel() = default;

}  // namespace veltrix::appmodel
