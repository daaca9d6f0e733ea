/*
 * Constructs ReadingModel from the AppModel given and defaults its destructor.
 */
#include "veltrix/appmodel/reading/reading_model.hpp"

namespace veltrix::appmodel {

ReadingModel::ReadingModel(AppModel& model) : model_(model) {}

ReadingModel::~ReadingModel() = default;

}  // namespace veltrix::appmodel
