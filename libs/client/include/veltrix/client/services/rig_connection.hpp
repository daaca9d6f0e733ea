#pragma once
// RigConnection: what the model holds of a connected rig: one line client
// per universe (in the rig's line order) and the rig-wide calls: its notices,
// discovery of every universe at once, releasing every line, the assistant
// server over the whole rig, and a look at whether the rig's lines are gone.
// RigClient is the engine's; tests give a rig of fake lines.
//
// The rig-wide calls may block until every line answered, so the model runs
// them in background jobs; they may be called from any thread. Failures are
// ClientErrors.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/session/rig.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::client {

class LineClient;

class RigConnection {
 public:
  virtual ~RigConnection() = default;

  // One per universe line, in the rig's line order; fixed once opened.
  virtual std::vector<std::shared_ptr<LineClient>> line_clients() const = 0;
  // What opening the rig left to say, in the rig's locale.
  virtual std::vector<text::Sentence> notices() const = 0;
  // Discovery on every universe (`fresh`: from scratch); a universe that
  // fails comes back with its error.
  virtual session::RigDiscovery discover(bool fresh) = 0;
  // Releases every line; the texts of what did not end cleanly. Never fails.
  virtual std::vector<std::string> release_line() = 0;

  // The assistant server over every universe: its address (unchanged when
  // it runs already).
  virtual std::string mcp_start(const std::optional<std::string>& addr) = 0;
  virtual void mcp_stop() = 0;
  virtual std::optional<std::string> mcp_password() = 0;
  virtual std::string mcp_new_remote_password() = 0;

  // True once every line of the rig has let go of its universe, so a new rig
  // may open it again. It holds nothing of the rig: asked after the rig is
  // gone, from any thread.
  virtual std::function<bool()> lines_gone() const = 0;
};

}  // namespace veltrix::client
