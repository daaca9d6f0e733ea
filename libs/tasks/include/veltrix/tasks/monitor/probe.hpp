#pragma once
// probe: the presence check of a watched unit, one GET of DMX_START_ADDRESS
// to its root. A unit not yet known to be silent is asked with a one-second
// patience, and asked once more when the first question goes unanswered; a
// unit known to be silent is asked once, as the controller is set.
//
//   auto seen = probe(controller, uid, session.silent);
//   if (!seen.outcome && seen.outcome.error().kind() == rdm::RdmError::Kind::NoResponse) ...
//
// The controller's patience is put back afterwards and its answered-late flag
// is left up when it was up before or went up during the probe, however the
// probe ends (an exception included).

#include <chrono>
#include <cstdint>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::tasks::monitor {

// The reply window of the probe's patient questions.
inline constexpr rdm::Duration kProbePatience = std::chrono::seconds(1);

struct ProbeResult {
  // The start address (exactly two bytes), or why there is none: an answer
  // of another length is bad parameter data for DMX_START_ADDRESS.
  Result<std::uint16_t, rdm::RdmError> outcome;
  bool late = false;     // answered only after the interface's usual window
  bool retried = false;  // the first question went unanswered, the repeat did not
};

ProbeResult probe(rdm::Controller& controller, const rdm::Uid& uid, bool silent);

}  // namespace veltrix::tasks::monitor
