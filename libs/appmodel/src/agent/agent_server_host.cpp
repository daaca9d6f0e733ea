// The assistant server's host: a line's client or a rig.

#include "agent/agent_server_host.hpp"

#include "line_of.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/client/line/agent_line.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/client/services/rig_connection.hpp"

namespace veltrix::appmodel {

// The line must not be null: each call below takes the rig branch when `line_` is empty, and
// `rig_` is unset here.
AgentServerHost AgentServerHost::line(LineClientPtr line) {
  AgentServerHost host;
  host.line_ = std::move(line);
  return host;
}

AgentServerHost AgentServerHost::rig(std::shared_ptr<client::RigConnection> rig) {
  AgentServerHost host;
  host.rig_ = std::move(rig);
  return host;
}

std::optional<AgentServerHost> AgentServerHost::of(const CoreActions& actions) {
  if (actions.rig_connection()) return rig(actions.rig_connection());
  if (actions.client()) return line(actions.client());
  return std::nullopt;
}

// The address of the shared connection, not of this host, so the host `of` builds for a stop finds
// the start noted under another host of the same connection. It owns nothing and means nothing
// once that connection is gone.
const void* AgentServerHost::key() const {
  return rig_ ? static_cast<const void*>(rig_.get())
              : static_cast<const void*>(line_.client().get());
}

// The job captures its own share of the rig and a copy of `addr`, so both outlast this host while
// the blocking call runs.
QFuture<std::string> AgentServerHost::start(const std::optional<std::string>& addr) const {
  if (line_) return line_->mcp_start(addr);
  // A failure arrives as the ClientError the background job makes of it.
  return client::in_background<std::string>([rig = rig_, addr] { return rig->mcp_start(addr); });
}

QFuture<std::optional<std::string>> AgentServerHost::password() const {
  if (line_) return line_->mcp_password();
  return client::in_background<std::optional<std::string>>(
      [rig = rig_] { return rig->mcp_password(); });
}

QFuture<std::string> AgentServerHost::new_remote_password() const {
  if (line_) return line_->mcp_new_remote_password();
  return client::in_background<std::string>(
      [rig = rig_] { return rig->mcp_new_remote_password(); });
}

QFuture<void> AgentServerHost::stop() const {
  if (line_) return line_->mcp_stop();
  // Nothing here orders this job after a start's; `stop_after` awaits the start before calling.
  return client::in_background<void>([rig = rig_] { rig->mcp_stop(); });
}

}  // namespace veltrix::appmodel
