#pragma once
// Which of a unit's findings its report lists: those of the snapshot's
// extras, in the engine's order, less every finding whose id a known quirk
// of the model contradicts (whatever its severity). Pure.

#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/knowledge/quirks/quirk_report.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::ui {

std::vector<findings::assess::Finding> shown_findings(
    const findings::snapshot::DiagnosticSnapshot& snapshot,
    const knowledge::quirks::QuirkReport& quirks);

}  // namespace veltrix::ui
