#pragma once
// The sentence of a line's `sweep` for a mode sweep that could not start.

#include <string>

#include "veltrix/tasks/sweep/sweep_error.hpp"

namespace veltrix::mcp::line {

std::string sweep_error(tasks::sweep::SweepError error);

}  // namespace veltrix::mcp::line
