#pragma once
// The `assistants` subcommand: connects or disconnects one assistant
// application when asked, then lists them all against the server it
// registers ("server: {path}", then one line per assistant). Everything goes
// to `out`; an error stops before anything more is printed.

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "veltrix/core/result.hpp"
#include "veltrix/mcp/standalone/cli.hpp"
#include "veltrix/mcp/standalone/program_error.hpp"

namespace veltrix::mcp::standalone {

// `own_executable`: this program's path, used when --server is not given;
// none when it could not be learned (its error text in `own_error`).
Status<ProgramError> run_assistants(const AssistantsCommand& command,
                                    const std::optional<std::filesystem::path>& own_executable,
                                    const std::string& own_error, std::ostream& out);

// A text as a quoted literal: double quotes around it, with quotes,
// backslashes and control characters escaped.
std::string quoted_literal(std::string_view text);

}  // namespace veltrix::mcp::standalone
