#pragma once
// How the monitor keys the load tests of a session: by when output went up.
// Two tests started in the same millisecond share the key, so a list model
// keyed by it needs a tie-breaker (the row's position).

#include <cstdint>

#include "veltrix/tasks/load/load_report.hpp"

namespace veltrix::client {

// The report's identity in a list: its start, Unix milliseconds.
std::uint64_t id(const tasks::load::LoadReport& report);

}  // namespace veltrix::client
