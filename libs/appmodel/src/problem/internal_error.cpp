// The notice of an internal failure an earlier run recorded: dismissing it
// (or sending a problem report) makes the log forget the record, so it is
// not offered again at the next start.

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/client/services/app_log.hpp"

namespace veltrix::appmodel {

void AppModel::dismiss_internal_error() {
  client::AppLog::dismiss_internal_error();
  set_internal_error(std::nullopt);
}

}  // namespace veltrix::appmodel
