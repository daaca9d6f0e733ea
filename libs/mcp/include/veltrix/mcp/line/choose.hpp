#pragma once
// The line a call is to use: the server's own line when the call names no
// universe, else that universe's line of a rig, or the server's line when it
// serves exactly that universe; otherwise the sentence that tells the
// assistant what to do instead.

#include <cstdint>
#include <optional>

#include "veltrix/mcp/line/line.hpp"

namespace veltrix::mcp::line {

Result<SharedLine, std::string> choose(const SharedLine& line, std::optional<std::uint16_t> universe);

}  // namespace veltrix::mcp::line
