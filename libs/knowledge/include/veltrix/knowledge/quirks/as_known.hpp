#pragma once
// A snapshot read the way its model's known quirks say it must be: what a
// unit whose model inverts IDENTIFY_DEVICE is really doing. The snapshot
// keeps what the unit reported (a stored report is read by other programs,
// and the quirks report says the rest beside it); everything that reads
// findings from it for a person (a complaint, the repair sheet) reads this
// copy, so it says what the report pane says.
//
//   const auto quirks = known_quirks(snapshot, models, locale);
//   auto reading = symptom::read(as_known(snapshot, quirks, locale), {}, complaint, locale);

#include <optional>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/knowledge/quirks/quirk_report.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::knowledge::quirks {

// Whether the unit was identifying when the snapshot was taken: the quirks
// report's corrected reading where it has one, else the flag the unit
// reported; none when it did not answer IDENTIFY_DEVICE.
std::optional<bool> identifying(const findings::snapshot::DiagnosticSnapshot& snapshot,
                                const QuirkReport& quirks);

// A copy of the snapshot whose extras' findings hold "identifying-now"
// exactly when `identifying` says the unit was identifying: taken out where
// the unit only reported it, put in (before "identify-timeout", where the
// engine places it) where the unit was showing itself with the flag off.
// Everything else is the snapshot's own.
findings::snapshot::DiagnosticSnapshot as_known(findings::snapshot::DiagnosticSnapshot snapshot,
                                                const QuirkReport& quirks,
                                                const text::Locale& locale);

}  // namespace veltrix::knowledge::quirks
