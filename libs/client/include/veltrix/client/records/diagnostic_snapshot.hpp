#pragma once
// What the views derive from one snapshot of a unit: the moment it was taken
// and the title of the unit's report.
//
//   display_name(*snapshot);   // "Robe Spiider": the resolved brand and the model

#include <chrono>
#include <string>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::client {

// When the reading was taken, to the millisecond.
std::chrono::sys_time<std::chrono::milliseconds> taken_at(
    const findings::snapshot::DiagnosticSnapshot& snapshot);

// The brand and the model joined by one space, those present and not empty
// (nothing trimmed), else the snapshot's UID text. The brand is the resolved
// `manufacturer`; only when that is absent the identity's manufacturer label,
// so a present but empty `manufacturer` leaves the model alone.
std::string display_name(const findings::snapshot::DiagnosticSnapshot& snapshot);

}  // namespace veltrix::client
