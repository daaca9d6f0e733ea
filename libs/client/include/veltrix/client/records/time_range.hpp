#pragma once
// What the fixture report shows of a preset time range a unit accepts: the
// two ends in seconds.

#include <string>

#include "veltrix/rdm/pid/e1_37_1/preset_info.hpp"

namespace veltrix::client {

// The ends in seconds with one decimal, joined by an en dash: "0.0–25.5 s".
// The ends are written as they are, even when min is above max.
std::string text(const rdm::pid::e1_37_1::TimeRange& range);

}  // namespace veltrix::client
