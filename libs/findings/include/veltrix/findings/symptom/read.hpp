#pragma once
// A complaint read against one report, or across the reports of a repair.
//
//   auto list = read_across(reports, {Symptom::Flickers}, locale);

#include <span>
#include <vector>

#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/symptom/reading.hpp"

namespace veltrix::findings::symptom {

// The complaint read against one report and the line findings of its line.
std::vector<SymptomReading> read(const snapshot::DiagnosticSnapshot& snapshot,
                                 std::span<const line::LineFinding> line_findings,
                                 std::span<const Symptom> complaint, const text::Locale& locale);

// The complaint read against the reports of one repair, oldest first. The
// candidates of every report are merged into one list (a line that moved in
// value or severity between reports stays one piece of evidence, worded as
// its worst and latest version has it); a line not in every report carries
// `seen`. A closing line rules out a state or status only when every report
// answered it. No reports: every reading is read against nothing.
std::vector<SymptomReading> read_across(std::span<const snapshot::DiagnosticSnapshot> reports,
                                        std::span<const Symptom> complaint,
                                        const text::Locale& locale);

}  // namespace veltrix::findings::symptom
