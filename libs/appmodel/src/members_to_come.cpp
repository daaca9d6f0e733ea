// Members whose own work arrives with later changes (the refreshes after a
// read, the manufacturer tables and the library check, the assistant
// server, the presence watch, monitors and walks, recovery, a rig's
// discovery). Until then each does the least that connecting, discovering
// and reading rely on: nothing, or the plain state change its callers
// expect. Each moves out of here to its own file when its work lands.

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

QCoro::Task<> AppModel::refresh_pid_export(const std::string&) { co_return; }
void AppModel::note_identify(const diagnostics::snapshot::DiagnosticSnapshot&) {}
void AssistantModel::note_scan() {}

QCoro::Task<> AppModel::load_manufacturer_pids(LineClientPtr) { co_return; }
void AppModel::check_pid_library() {}

void AppModel::stop_walk() {}

void AppModel::end_rehold() {
  set_dmx_pending(false);
  if (dmx_rehold()) dmx_rehold()->cancel();
  set_dmx_rehold(std::nullopt);
}

}  // namespace veltrix::appmodel
