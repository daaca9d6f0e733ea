#include "veltrix/appmodel/monitor/monitor_model.hpp"

namespace veltrix::appmodel {

MonitorModel::MonitorModel(AppModel& model) : model_(model) {}

MonitorModel::~MonitorModel() = default;

}  // namespace veltrix::appmodel
