#pragma once
// The program's serving over HTTP, from its start to its stop: the protocol
// endpoint over the services `make_service` makes, `serve_http` with the
// settings given (stop on a signal), the announcement of its address, the
// wait for a signal, then the stop in order (the endpoint's sessions, the
// server with its workers and threads). `ProgramEnd` then tells how the
// process may end: by returning from `main` when everything the server ran
// has ended, or, when something was still inside the program's code at the
// stop's limits, without running static destructors under it
// (`end_process`: the log and standard streams flushed, then `_exit`).

#include <functional>
#include <memory>

#include "veltrix/core/result.hpp"
#include "veltrix/mcp/drives/drives.hpp"
#include "veltrix/mcp/http/mcp_endpoint.hpp"
#include "veltrix/mcp/http/server.hpp"
#include "veltrix/mcp/line/line.hpp"
#include "veltrix/mcp/standalone/program_error.hpp"

namespace veltrix::mcp::standalone {

// Whether the process may run its static destructors.
struct ProgramEnd {
  bool whole = true;
};

// Serves until a signal stops the server; writes the "MCP endpoint at" line
// to standard error.
Status<ProgramError> serve_mcp_until_stopped(line::SharedLine line, http::HttpConfig config,
                                             http::McpEndpoint::MakeService make_service,
                                             std::shared_ptr<drives::Drives> drives,
                                             http::EndpointSettings settings, ProgramEnd& end);

// Ends the process with `status` at once, after flushing the log and the
// standard streams, running no destructor of a static object.
[[noreturn]] void end_process(int status);

}  // namespace veltrix::mcp::standalone
