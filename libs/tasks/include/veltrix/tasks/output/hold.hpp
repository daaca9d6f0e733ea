#pragma once
// DMX output for the bench: hold a set of levels on a line, stop it, place a
// unit in the universe and summarise a held frame.
//
//   auto report = output::hold(controller, plan, models, locale);
//   if (!report) show(report.error().message());
//
// hold, stop and place borrow the line's controller for the whole call (the
// caller holds the line); summarise touches only its arguments.

#include <optional>
#include <span>
#include <utility>

#include "veltrix/core/result.hpp"
#include "veltrix/tasks/output/hold_plan.hpp"
#include "veltrix/tasks/output/hold_report.hpp"
#include "veltrix/tasks/output/output_error.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/pid/device_info.hpp"

namespace veltrix::tasks::output {

// Builds one frame from `plan` (placing its fixture unless `placed` is given),
// ends it at the fixture unless a full frame is asked for, sends it and
// clears the controller's output deadline. Refuses before sending anything
// for every error but a failed send; the line then keeps what it held.
Result<HoldReport, OutputError> hold(rdm::Controller& controller, const HoldPlan& plan,
                                     const knowledge::quirks::ProfileLibrary& models,
                                     const text::Locale& locale);

// Ends output on the line; the sentence says what the fixture sees now and
// what went on the wire: "dmx-stopped" where the signal is gone; on a line
// whose stop leaves a node repeating a frame, "dmx-stopped-at-zero" when a
// hold was ended with its frame at zero, else no frame was sent:
// "dmx-stopped-already-ended" (with why, when the network had ended the hold
// itself) or "dmx-stopped-nothing-held" (a refused first frame, no hold).
Result<text::Sentence, rdm::RdmError> stop(rdm::Controller& controller, const text::Locale& locale);

// Reads DEVICE_INFO (and, with personalities and a footprint, the current
// personality's description) to place a unit. Only a transport failure or a
// cancellation of the description fails it; any other failure there leaves
// the footprint to DEVICE_INFO.
Result<std::pair<rdm::pid::DeviceInfo, Placement>, rdm::RdmError> place(
    rdm::Controller& controller, const rdm::Uid& uid, const knowledge::quirks::ProfileLibrary& models);

// "dmx-holding-zero" with no channel up, else "dmx-holding-fixture" (with a
// fixture) or "dmx-holding", counting the channels.
text::Sentence summarise(const std::optional<rdm::Uid>& fixture,
                         std::span<const HeldChannel> channels, const text::Locale& locale);

}  // namespace veltrix::tasks::output
