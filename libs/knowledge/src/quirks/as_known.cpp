/*
 * Corrects what a page says about identify when the model is on file with a quirk there.
 * identifying() prefers the quirk's actual state to the reported flag, and as_known() swaps the
 * matching finding in its own copy of the snapshot.
 */
#include "veltrix/knowledge/quirks/as_known.hpp"

#include <algorithm>

#include "veltrix/findings/assess/settings_findings.hpp"

namespace veltrix::knowledge::quirks {

std::optional<bool> identifying(const findings::snapshot::DiagnosticSnapshot& snapshot,
                                const QuirkReport& quirks) {
  if (quirks.identify) return quirks.identify->actual;
  return snapshot.extras.identifying;
}

findings::snapshot::DiagnosticSnapshot as_known(findings::snapshot::DiagnosticSnapshot snapshot,
                                                const QuirkReport& quirks,
                                                const text::Locale& locale) {
  // Without an identify quirk the snapshot goes back as it came.
  if (!quirks.identify) return snapshot;
  auto& found = snapshot.extras.findings;
  std::erase_if(found, [](const findings::assess::Finding& f) { return f.id == "identifying-now"; });
  if (auto now = findings::assess::identifying_finding(quirks.identify->actual, locale)) {
    // Searched after the erase, which invalidates iterators; with no timeout finding this is the
    // end, so the insert appends.
    const auto timeout = std::find_if(found.begin(), found.end(), [](const findings::assess::Finding& f) {
      return f.id == "identify-timeout";
    });
    found.insert(timeout, std::move(*now));
  }
  return snapshot;
}

}  // namespace veltrix::knowledge::quirks
