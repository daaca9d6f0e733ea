/*
 * Forwards each line with its level to session::log_line, keeping no state.
 */
#include "veltrix/appmodel/log_sink.hpp"

namespace veltrix::appmodel {

LogSink engine_log() {
  return [](LogLevel level, std::string_view line) { session::log_line(level, line); };
}

}  // namespace veltrix::appmodel
