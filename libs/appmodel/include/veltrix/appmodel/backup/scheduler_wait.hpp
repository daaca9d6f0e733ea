#pragma once
// How long the backup scheduler sleeps before its next check: until one
// second past the next due moment, but never longer than `most`; `most` also
// when there is no due moment or it is now or past (a backup due now was
// just tried, and is tried again after `most`).
//
//   scheduler_wait(now + 10min, now, 1h) == 601s

#include <chrono>
#include <optional>

namespace veltrix::appmodel {

std::chrono::milliseconds scheduler_wait(std::optional<std::chrono::system_clock::time_point> due,
                                         std::chrono::system_clock::time_point now,
                                         std::chrono::milliseconds most);

}  // namespace veltrix::appmodel
