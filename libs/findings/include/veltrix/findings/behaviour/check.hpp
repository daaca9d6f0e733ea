#pragma once
// The RDM behaviour check: nine rules of ANSI E1.20 that an ordinary reading
// of a unit never exercises, put on the line as unusual requests (a broken
// checksum, data the parameter does not define, an all-call GET, discovery
// branches around the unit, a mute, text and identify reads), and the page
// that says, rule by rule, what the unit did.
//
// Everything a unit answers (silence, garbage, a wrong transaction number,
// NACKs, endless deferrals) becomes an outcome; only a transport failure, a
// request that cannot be sent, or a controller error of the fatal kinds ends
// the check, with that error and no page.
//
//   auto page = behaviour::check(controller, unit, locale);   // Result<BehaviourReport, RdmError>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/behaviour/report.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::findings::behaviour {

// Runs the nine rules on `unit` through `controller`, which it uses alone for
// the whole run (its transaction number advances; an expired DMX hold is
// ended before each request the check sends itself). Blocks, sleeping on the
// controller's clock while the unit defers (at most 500 ms a time). Leaves
// the unit muted for discovery and its identify flag as it found it when it
// can (the page says when not).
Result<BehaviourReport, rdm::RdmError> check(rdm::Controller& controller, const rdm::Uid& unit,
                                             const text::Locale& locale);

}  // namespace veltrix::findings::behaviour
