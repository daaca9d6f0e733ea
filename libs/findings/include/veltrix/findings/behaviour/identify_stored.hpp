#pragma once
// Rule 9 of the behaviour check, "identify-stored".

#include "veltrix/core/result.hpp"
#include "veltrix/findings/behaviour/report.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::findings::behaviour {

// Sets identify on and off through the controller, reading it back after
// each, then puts the flag back as it was; the detail's `restored` says
// whether that worked ("yes", "left-on", "left-off" or "unknown"). A fatal
// controller error ends it without putting the flag back.
Result<BehaviourCheck, rdm::RdmError> identify_stored(rdm::Controller& controller,
                                                      const rdm::Uid& unit,
                                                      const text::Locale& locale);

}  // namespace veltrix::findings::behaviour
