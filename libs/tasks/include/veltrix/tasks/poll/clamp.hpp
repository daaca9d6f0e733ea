#pragma once
// The clamps every bounded run (a watch, a load) puts on what it is asked:
// whole seconds from 1 to 600, and an interval of at least 100 ms and at
// most the duration.

#include <chrono>
#include <cstdint>

namespace veltrix::tasks::poll {

std::chrono::milliseconds clamped_duration(std::uint32_t seconds);
std::chrono::milliseconds clamped_interval(std::uint32_t interval_ms,
                                           std::chrono::milliseconds duration);

}  // namespace veltrix::tasks::poll
