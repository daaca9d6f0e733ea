/*
 * Reads a hold report for display: it is zero when it lists no channels.
 */
#include "veltrix/client/tasks/hold_report.hpp"

namespace veltrix::client {

bool is_zero(const tasks::output::HoldReport& report) { return report.channels.empty(); }

std::int64_t id(const tasks::output::HeldChannel& channel) { return channel.channel; }

}  // namespace veltrix::client
