#pragma once
// The stdio transport: one JSON-RPC message per line in on `in_fd`, one per
// line out on `out_fd`. Returns at the end of input, once every call has
// ended (Session::finish). True when the client initialized the session
// before its input ended.

#include "veltrix/mcp/protocol/service.hpp"

namespace veltrix::mcp::protocol {

bool serve_stdio(Service& service, int in_fd = 0, int out_fd = 1);

}  // namespace veltrix::mcp::protocol
