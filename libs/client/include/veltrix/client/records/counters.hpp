#pragma once
// Whether the report marks a counter row as answered but not listed: the
// unit answered that counter although its SUPPORTED_PARAMETERS leaves it out.
//
//   is_unlisted(snapshot.counters, "lamp_hours");

#include <string_view>

#include "veltrix/findings/snapshot/counters.hpp"

namespace veltrix::client {

// True when `unlisted` is present and an entry's counter is exactly `name`
// (whole text, case-sensitive: "device_hours", "lamp_hours", "lamp_strikes",
// "power_cycles" or "lamp_state"); false for an absent or empty list.
bool is_unlisted(const findings::snapshot::Counters& counters, std::string_view name);

}  // namespace veltrix::client
