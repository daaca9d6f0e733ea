#include "veltrix/appmodel/wirelog/wire_log_model.hpp"

namespace veltrix::appmodel {

WireLogModel::WireLogModel(AppModel& model) : model_(model) {}

WireLogModel::~WireLogModel() = default;

}  // namespace veltrix::appmodel
