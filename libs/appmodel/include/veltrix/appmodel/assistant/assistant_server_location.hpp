#pragma once
// Where the bench's standalone assistant server and its extension bundle
// are, for registering them with assistant applications: `veltrix-mcp`
// beside the program wins; else VELTRIX_MCP_BIN when set (when it names no
// executable there is no server at all); else `veltrix-mcp` on PATH. The
// bundle is `Veltrix.mcpb` beside the program or in the installed share
// folder (<prefix>/share/veltrix/, the program being in <prefix>/bin), else
// VELTRIX_MCPB when a file is there. A variable counts as set only when it
// is not empty. Nothing is reported: none is simply no server.
//
//   auto server = locate_assistant_server(QCoreApplication::applicationDirPath(),
//                                         QProcessEnvironment::systemEnvironment());

#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <optional>

#include "veltrix/client/services/assistant_server.hpp"

namespace veltrix::appmodel {

std::optional<client::AssistantServer> locate_assistant_server(const QString& program_dir,
                                                               const QProcessEnvironment& environment);

}  // namespace veltrix::appmodel
