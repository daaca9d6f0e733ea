/*
 * Ties a LibraryModel to its AppModel; destruction adds no work.
 */
#include "veltrix/appmodel/library/library_model.hpp"

namespace veltrix::appmodel {

LibraryModel::LibraryModel(AppModel& model) : model_(model) {}

LibraryModel::~LibraryModel() = default;

}  // namespace veltrix::appmodel
