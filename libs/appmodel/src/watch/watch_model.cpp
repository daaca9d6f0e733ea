/*
 * Ties the watch part to the AppModel it is constructed with; construction and destruction do
 * nothing more.
 */
#include "veltrix/appmodel/watch/watch_model.hpp"

namespace veltrix::appmodel {

WatchModel::WatchModel(AppModel& model) : model_(model) {}

WatchModel::~WatchModel() = default;

}  // namespace veltrix::appmodel
