#pragma once
// Changing a unit's DMX start address or personality with read-back, and
// listing its personalities. Each call blocks its caller for the RDM
// exchanges it makes, all to the root device.
//
//   auto report = edit::set_personality(controller, uid, 3, locale);
//   if (!report) interface_failed(report.error());        // the line failed
//   else show(report->sentence);                           // whatever the unit did
//
// Every edit reads the current value, refuses what cannot work before
// anything is sent, sends the SET and reads the value back. Only a transport
// failure of the line (at any of those requests) comes back as an RdmError;
// everything a unit does (a NACK, silence, cancellation, a value it did not
// take) ends in the report's outcome.

#include <cstdint>
#include <functional>

#include "veltrix/core/result.hpp"
#include "veltrix/tasks/edit/edit_report.hpp"
#include "veltrix/tasks/edit/personalities.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::tasks::edit {

// Sets DMX_START_ADDRESS. The unit is placed first (`models` tells a stuck
// footprint); an address its footprint does not fit, a unit without a
// footprint and the address it already has send nothing.
Result<EditReport, rdm::RdmError> set_address(rdm::Controller& controller, const rdm::Uid& uid,
                                              std::uint16_t address,
                                              const knowledge::quirks::ProfileLibrary& models,
                                              const text::Locale& locale);

// Sets DMX_PERSONALITY. A number outside 1 to the unit's count and the
// personality it is already in send nothing; once it reads back as asked,
// the new personality's description completes the sentence where the unit
// gives one.
Result<EditReport, rdm::RdmError> set_personality(rdm::Controller& controller,
                                                  const rdm::Uid& uid, std::uint8_t number,
                                                  const text::Locale& locale);

// The current personality and every personality's description. Any failure
// of DMX_PERSONALITY is returned; of a description, only a transport failure
// (a personality the unit does not describe is listed undescribed).
Result<Personalities, rdm::RdmError> personalities(rdm::Controller& controller,
                                                   const rdm::Uid& uid);

// One edit made patiently: each attempt runs with the controller's patience
// at one second (its late-reply mark kept), and the edit is tried again, at
// most three attempts in all, while the unit did not take it (`not_sent`,
// `unverified`) or the attempt failed other than by the line or a
// cancellation. The last attempt's result is given.
using Attempt = std::function<Result<EditReport, rdm::RdmError>()>;
Result<EditReport, rdm::RdmError> with_retries(rdm::Controller& controller, const Attempt& attempt);

}  // namespace veltrix::tasks::edit
