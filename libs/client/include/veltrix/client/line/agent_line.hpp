#pragma once
// AgentLine: the bench's assistant server on a line, the drive an assistant
// holds and the snapshots assistants took. One face of LineClient, which
// says how its calls run and fail.

#include <QtCore/QFuture>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/client/line/snapshot_cache.hpp"

namespace veltrix::client {

class AgentLine {
 public:
  // --- at once
  virtual void cancel_agent_drive() = 0;
  virtual bool agent_drive_active() = 0;

  // --- queued
  // The snapshots assistants took on this line since the last call, each
  // cached under its own UID; a text that does not read is dropped.
  virtual QFuture<std::vector<SnapshotCache::Snapshot>> take_agent_scans() = 0;
  // None: 127.0.0.1 on a port the system picks. The server's address.
  virtual QFuture<std::string> mcp_start(const std::optional<std::string>& addr) = 0;
  virtual QFuture<void> mcp_stop() = 0;
  virtual QFuture<std::optional<std::string>> mcp_url() = 0;
  virtual QFuture<std::optional<std::string>> mcp_password() = 0;
  virtual QFuture<std::string> mcp_remote_password() = 0;
  virtual QFuture<std::string> mcp_new_remote_password() = 0;

 protected:
  AgentLine() = default;
  ~AgentLine() = default;
};

}  // namespace veltrix::client
