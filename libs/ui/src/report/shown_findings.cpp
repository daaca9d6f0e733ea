// The findings a report lists.

#include "veltrix/ui/report/shown_findings.hpp"

#include "veltrix/client/knowledge/quirk_report.hpp"

namespace veltrix::ui {

// Keeps the snapshot's findings in their order, leaving out each one whose id is in the set drawn
// from the quirk report. Findings that share a hidden id all go.
std::vector<findings::assess::Finding> shown_findings(
    const findings::snapshot::DiagnosticSnapshot& snapshot,
    const knowledge::quirks::QuirkReport& quirks) {
  const auto hidden = client::contradicts(quirks);
  std::vector<findings::assess::Finding> shown;
  for (const auto& finding : snapshot.extras.findings)
    if (!hidden.contains(finding.id)) shown.push_back(finding);
  return shown;
}

}  // namespace veltrix::ui
