#pragma once
// Connecting hands the bench's standalone server to one assistant application
// in the way it accepts, disconnecting takes it away; the bench never writes
// an entry into an assistant's configuration itself.
//
//   claude-desktop  connect: open the extension bundle   disconnect: manual
//   cursor          connect: open the install link       disconnect: remove from ~/.cursor/mcp.json
//   vscode          connect: open the install link       disconnect: remove from Code/User/mcp.json
//   claude-code     connect/disconnect through `claude mcp add|remove --scope user veltrix`
//   other           connect: the snippet                 disconnect: manual
//
// Both run on the caller's thread and return when any tool they start has
// ended.

#include <string>

#include "veltrix/assistants/assistant.hpp"
#include "veltrix/assistants/env.hpp"
#include "veltrix/assistants/error.hpp"
#include "veltrix/assistants/server.hpp"
#include "veltrix/assistants/step.hpp"
#include "veltrix/core/result.hpp"

namespace veltrix::assistants {

Result<Step, Error> connect(const env::Env& env, const Server& server, Assistant a);
Result<Step, Error> disconnect(const env::Env& env, Assistant a);

// {"mcpServers": {"veltrix": launch entry}} in the pretty form, with a final line feed.
std::string snippet(const Server& server);

// "cursor://anysphere.cursor-deeplink/mcp/install?name=veltrix&config=" and
// the compact launch entry in standard Base64, unescaped.
std::string cursor_link(const Server& server);
// "vscode:mcp/install?" and the compact launch entry with "name":"veltrix",
// every byte but ASCII letters, digits and "-._~" percent-encoded.
std::string vscode_link(const Server& server);

}  // namespace veltrix::assistants
