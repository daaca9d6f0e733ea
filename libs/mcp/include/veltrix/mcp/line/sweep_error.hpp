#pragma once
// The sentence of a line's `sweep` for a mode sweep that could not start.

#include <string>

#include "veltrix/diagnostics/sweep/sweep_error.hpp"

namespace veltrix::mcp::line {

std::string sweep_error(diagnostics::sweep::SweepError error);

}  // namespace veltrix::mcp::line
