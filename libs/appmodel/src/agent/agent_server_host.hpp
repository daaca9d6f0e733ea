#pragma once
// AgentServerHost: what hosts the bench's assistant server: a single line's
// client, or a rig (one server over all of its universe lines). A line's
// calls queue on its executor; a rig's block, so they run in background
// jobs. Failures are ClientErrors.

#include <QtCore/QFuture>
#include <memory>
#include <optional>
#include <string>

#include "line_of.hpp"
#include "veltrix/appmodel/line_client_ptr.hpp"

namespace veltrix::client {
class RigConnection;
}  // namespace veltrix::client

namespace veltrix::appmodel {

class CoreActions;

class AgentServerHost {
 public:
  static AgentServerHost line(LineClientPtr line);
  static AgentServerHost rig(std::shared_ptr<client::RigConnection> rig);
  // The connected rig, else the single line; none while not connected.
  static std::optional<AgentServerHost> of(const CoreActions& actions);

  // Tells hosts apart while they live.
  const void* key() const;
  // None: loopback on a port the system picks. The server's URL.
  QFuture<std::string> start(const std::optional<std::string>& addr) const;
  QFuture<std::optional<std::string>> password() const;
  QFuture<std::string> new_remote_password() const;
  // Ends an assistant's drive first; never fails.
  QFuture<void> stop() const;

 private:
  LineOf<client::AgentLine> line_;
  std::shared_ptr<client::RigConnection> rig_;
};

}  // namespace veltrix::appmodel
