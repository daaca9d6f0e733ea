#pragma once
// Which of a unit's findings its report lists: those of the snapshot's
// extras, in the engine's order, less every finding whose id a known quirk
// of the model contradicts (whatever its severity). Pure.

#include <vector>

#include "veltrix/diagnostics/assess/finding.hpp"
#include "veltrix/diagnostics/quirks/quirk_report.hpp"
#include "veltrix/diagnostics/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::ui {

std::vector<diagnostics::assess::Finding> shown_findings(
    const diagnostics::snapshot::DiagnosticSnapshot& snapshot,
    const diagnostics::quirks::QuirkReport& quirks);

}  // namespace veltrix::ui
