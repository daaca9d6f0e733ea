#pragma once
// Gathering what in one report could explain a complaint, and the report's
// lines rated above ok.
//
//   auto lines = report_lines(snapshot, locale);   // what the opening report found

#include <span>
#include <vector>

#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/symptom/reading.hpp"

namespace veltrix::findings::symptom {

// Everything in `snapshot` that could explain a complaint, in report order:
// the extras' findings, the configuration's, the self-test's, every status
// entry (cleared or not, whatever its severity), the root sensors outside
// their normal range, then per sub-device its configuration findings, its own
// findings and its sensors outside range, and last each line finding that
// names this unit (once however often it names it). Every text is a copy.
std::vector<Candidate> candidates(const snapshot::DiagnosticSnapshot& snapshot,
                                  std::span<const line::LineFinding> line_findings,
                                  const text::Locale& locale);

// The evidence of every candidate (no line findings) rated warning or error
// that is not a cleared status entry, in candidate order, unsorted.
std::vector<Evidence> report_lines(const snapshot::DiagnosticSnapshot& snapshot,
                                   const text::Locale& locale);

}  // namespace veltrix::findings::symptom
