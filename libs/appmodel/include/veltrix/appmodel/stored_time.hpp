#pragma once
// Stored times: a moment kept in a file as seconds since 1970 (UTC), read
// back as a clock time only when the clock can hold it. The system clock
// counts nanoseconds in 64 bits, so it reaches from 1677 to 2262; a stored
// number outside that (1e10, -1e10, 1e308, NaN) is no time at all, never an
// overflow.
//
//   stored_time(settings.number(key), clock.now())   // none: never, unusable, or after now
//   time_in_range(seconds)                           // none: outside the clock's range

#include <chrono>
#include <optional>

namespace veltrix::appmodel {

// The moment `seconds` after 1970, rounded to the millisecond; none when the
// number is not finite or falls outside the clock's range.
std::optional<std::chrono::system_clock::time_point> time_in_range(double seconds);

// A stored "last done at" time: none when nothing is stored, for 0 or less
// (never), for a number outside the clock's range, and for a moment after
// `now` (a clock set wrong once, or a hand-edited file, must not put the next
// check off for good).
std::optional<std::chrono::system_clock::time_point> stored_time(
    std::optional<double> seconds, std::chrono::system_clock::time_point now);

}  // namespace veltrix::appmodel
