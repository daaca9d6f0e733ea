#pragma once
// AgentModel: the bench's own assistant server: its address and password, the scans and monitors an
// assistant asks for. Owned by the application model and reached through it
// (`model.agent_model()`); each field has its change signal, and an equal write stays silent. GUI
// thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/line_client_ptr.hpp"
#include "veltrix/appmodel/models_fwd.hpp"
#include "veltrix/appmodel/reading/snapshot.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/appmodel/task_handle.hpp"

namespace veltrix::client {
class RigConnection;
}  // namespace veltrix::client

namespace veltrix::appmodel {

class AgentModel final : public QObject {
  Q_OBJECT

 public:
  // Acts through the core's actions and reads its facts; an assistant's
  // scans enter through the reading model's door. All are made before it and
  // outlive it. A monitor the technician starts ends an assistant's
  // monitoring; names its holds of the line with the core.
  AgentModel(CoreActions& actions, const CoreFacts& facts, ReadingModel& reading,
             MonitorModel& monitor)
      : actions_(actions), facts_(facts), reading_(reading) {
    follow_line_let_go();
    name_line_holds(monitor);
  }


  // the running assistant server's address
  const std::optional<std::string>& agent_server_url() const { return agent_server_url_; }
  // its password (never logged)
  const std::optional<std::string>& agent_server_password() const { return agent_server_password_; }
  // the assistant server listens on the network
  bool agent_server_remote() const { return agent_server_remote_; }
  // polls the scans an assistant made
  const std::optional<TaskHandle>& agent_scan_task() const { return agent_scan_task_; }
  // units an assistant monitors
  const std::vector<std::string>& agent_monitor_uids() const { return agent_monitor_uids_; }
  // an assistant drives the line now
  bool agent_driving() const { return agent_driving_; }

  // --- the assistant server
  // Whether the server is to listen on the network (a setting, off unless
  // set); read when the server next starts.
  bool allows_remote_assistants() const;
  void set_allows_remote_assistants(bool on);

  void start_agent_server(LineClientPtr client);
  void start_agent_server(std::shared_ptr<client::RigConnection> rig);
  void stop_agent_server();
  void new_agent_server_password();
  void poll_agent_scans();
  QCoro::Task<> merge(std::vector<Snapshot> scans, std::optional<std::uint16_t> universe);
  void stop_agent_drive();

 Q_SIGNALS:
  void agent_server_url_changed();
  void agent_server_password_changed();
  void agent_server_remote_changed();
  void agent_scan_task_changed();
  void agent_monitor_uids_changed();
  void agent_driving_changed();

 private:
  // The writers of the fields above: this model's alone (tests through
  // their own TestAccess); the server's start and the scan poll apart from
  // the model are handed theirs.
  friend struct TestAccess;
  void set_agent_server_url(const std::optional<std::string>& value) {
    if (store_changed(agent_server_url_, value)) Q_EMIT agent_server_url_changed();
  }
  void set_agent_server_password(const std::optional<std::string>& value) {
    if (store_changed(agent_server_password_, value)) Q_EMIT agent_server_password_changed();
  }
  void set_agent_server_remote(bool value) {
    if (store_changed(agent_server_remote_, value)) Q_EMIT agent_server_remote_changed();
  }
  void set_agent_scan_task(const std::optional<TaskHandle>& value) {
    if (store_changed(agent_scan_task_, value)) Q_EMIT agent_scan_task_changed();
  }
  void set_agent_monitor_uids(const std::vector<std::string>& value) {
    if (store_changed(agent_monitor_uids_, value)) Q_EMIT agent_monitor_uids_changed();
  }
  void set_agent_driving(bool value) {
    if (store_changed(agent_driving_, value)) Q_EMIT agent_driving_changed();
  }
  // Lets go of this feature's work when its line is let go or released to
  // quit (line_let_go.hpp); in src/agent/line_let_go.cpp.
  void follow_line_let_go();
  void let_go_of_line(LineLetGo& going);
  // In src/agent/line_holds.cpp.
  void name_line_holds(MonitorModel& monitor);
  CoreActions& actions_;
  const CoreFacts& facts_;
  ReadingModel& reading_;
  // The assistant server's start still running on each host (a line's
  // client or a rig, by address); a stop on that host awaits it first.
  std::map<const void*, QFuture<void>> agent_starts_;
  std::optional<std::string> agent_server_url_;
  std::optional<std::string> agent_server_password_;
  bool agent_server_remote_{false};
  std::optional<TaskHandle> agent_scan_task_;
  std::vector<std::string> agent_monitor_uids_;
  bool agent_driving_{false};
};

}  // namespace veltrix::appmodel
