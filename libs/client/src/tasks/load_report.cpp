/*
 * Identifies a load report by its start time in milliseconds.
 */
#include "veltrix/client/tasks/load_report.hpp"

namespace veltrix::client {

std::uint64_t id(const tasks::load::LoadReport& report) { return report.started_ms; }

}  // namespace veltrix::client
