#pragma once
// A moment the engine gives as Unix milliseconds, as the views show it: the
// count as a 64-bit float divided by 1000, in seconds since
// 1970-01-01 00:00:00 UTC, so the fraction of a second survives.

#include <chrono>
#include <cstdint>

namespace veltrix::client {

using UnixMoment = std::chrono::sys_time<std::chrono::duration<double>>;

// 1500 gives 1.5 s after the epoch; a negative count a moment before it.
UnixMoment unix_moment(std::int64_t unix_ms);
// The same for an unsigned count, converted as unsigned.
UnixMoment unix_moment(std::uint64_t unix_ms);

}  // namespace veltrix::client
