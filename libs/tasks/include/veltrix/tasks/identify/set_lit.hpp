#pragma once
// Lighting a unit's identify the right way round. Some models invert
// IDENTIFY_DEVICE (they show themselves with the flag off) and report back the
// flag they were given, so only the model file tells; every identify the
// bench sends of its own accord goes through here.
//
//   auto done = identify::set_lit(controller, models, uid, true);
//   if (!done) failures.push_back(identify::failed("identify-refused", uid, universe,
//                                                  done.error(), locale));

#include <optional>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/tasks/scan/failed_fixture.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::tasks::identify {

// Whether `uid`'s model inverts identify. Without model files nothing is
// read and the answer is false; otherwise the unit's DEVICE_INFO is read
// (its failure returned) and the store asked.
Result<bool, rdm::RdmError> inverts(rdm::Controller& controller,
                                    const knowledge::quirks::ProfileLibrary& models, const rdm::Uid& uid);

// Lights (`lit`) or douses `uid`: IDENTIFY_DEVICE with the flag, inverted for
// a model that inverts identify. The controller's result, a failure to read
// DEVICE_INFO included.
Status<rdm::RdmError> set_lit(rdm::Controller& controller, const knowledge::quirks::ProfileLibrary& models,
                              const rdm::Uid& uid, bool lit);

// The entry of a unit that failed: message `id` with the arguments `uid` (its
// text) and `error` (the controller's sentence), rendered in `locale`.
scan::FailedFixture failed(std::string_view id, const rdm::Uid& uid,
                           std::optional<rdm::PortAddress> universe, const rdm::RdmError& error,
                           const text::Locale& locale);

}  // namespace veltrix::tasks::identify
