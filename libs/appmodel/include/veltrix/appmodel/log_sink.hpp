#pragma once
// LogSink: where the model writes lines of the application log (the errors
// it shows, what a quit released). The program's sink is the engine's
// application log; tests keep the lines.

#include <functional>
#include <string_view>

#include "veltrix/session/problem.hpp"

namespace veltrix::appmodel {

using LogLevel = session::LogLevel;
using LogSink = std::function<void(LogLevel level, std::string_view line)>;

// The engine's application log (session::log_line).
LogSink engine_log();

}  // namespace veltrix::appmodel
