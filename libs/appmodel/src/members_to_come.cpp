// Members whose own work arrives with later changes (the refreshes after a
// read, the manufacturer tables and the library check, the assistant
// server, the presence watch, monitors and walks, recovery, a rig's
// discovery). Until then each does the least that connecting, discovering
// and reading rely on: nothing, or the plain state change its callers
// expect. Each moves out of here to its own file when its work lands.

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

QCoro::Task<> AppModel::refresh_pid_export(const std::string&) { co_return; }
void AssistantModel::note_scan() {}

QCoro::Task<> AppModel::load_manufacturer_pids(LineClientPtr) { co_return; }
void AppModel::check_pid_library() {}
void AppModel::start_agent_server(LineClientPtr) {}
void AppModel::start_agent_server(std::shared_ptr<session::Rig>) {}

void AppModel::stop_agent_server() {
  if (agent_scan_task()) agent_scan_task()->cancel();
  set_agent_scan_task(std::nullopt);
  set_agent_server_url(std::nullopt);
  set_agent_server_password(std::nullopt);
  set_agent_server_remote(false);
  set_agent_monitor_uids({});
  set_agent_driving(false);
}

void AppModel::show_connect_unless_recovering() {
  if (show_recovery())
    set_connect_after_recovery(true);
  else
    set_show_connect(true);
}


}  // namespace veltrix::appmodel
