#pragma once
// AssistantServer: the bench's standalone assistant server (veltrix-mcp) as
// something to register with the user's assistant applications: the
// executable and, where there is one, the extension bundle that packages it.
// A plain value. It does not start or stop the server that runs inside the
// application over a line (that is the line's or the rig's client).
//
//   AssistantServer server{"/opt/veltrix/bin/veltrix-mcp", std::nullopt};
//   QFuture<assistants::Step> step = server.connect(assistants::Assistant::Cursor);
//
// Each call is a background job of its own with a copy of what it needs, so
// several may run at once; the engine's failures ("no home directory", the
// registration's own) arrive as ClientErrors.

#include <QtCore/QFuture>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/assistants/assistant.hpp"
#include "veltrix/assistants/status.hpp"
#include "veltrix/assistants/step.hpp"

namespace veltrix::client {

struct AssistantServer {
  std::string binary;
  std::optional<std::string> bundle;  // absent is not the same as empty

  friend bool operator==(const AssistantServer&, const AssistantServer&) = default;

  // Every assistant application's registration, in the engine's order.
  QFuture<std::vector<assistants::Status>> status() const;
  // Registers the server with `kind`; what the user still has to do.
  QFuture<assistants::Step> connect(assistants::Assistant kind) const;
  // Removes the registration; only the kind's id is passed.
  QFuture<assistants::Step> disconnect(assistants::Assistant kind) const;
};

}  // namespace veltrix::client
