#pragma once
// Assistant registration: the bench's standalone assistant server registered
// with the user's assistant applications (Claude Desktop, Cursor, VS Code,
// Claude Code, any other), found in the user's home folder. Free functions;
// each blocks while it looks and while any tool it starts runs.
//
//   auto states = session::assistant_statuses("/opt/veltrix/bin/veltrix-mcp", std::nullopt);
//   auto step = session::assistant_connect("cursor", "/opt/veltrix/bin/veltrix-mcp", std::nullopt);
//
// Failed "no home directory" without a home folder; connect and disconnect
// also Failed "unknown assistant \"{id}\"" (ids are exact) and with the
// registration's own error.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltrix/assistants/status.hpp"
#include "veltrix/assistants/step.hpp"

namespace veltrix::session {

// The five applications' states, in their fixed order.
std::vector<assistants::Status> assistant_statuses(const std::string& server,
                                                   const std::optional<std::string>& bundle);
// The step left to the user.
assistants::Step assistant_connect(std::string_view id, const std::string& server,
                                   const std::optional<std::string>& bundle);
assistants::Step assistant_disconnect(std::string_view id);

}  // namespace veltrix::session
