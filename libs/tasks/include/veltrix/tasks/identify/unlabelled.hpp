#pragma once
// Identify unlabelled: every unit of a list without a DEVICE_LABEL flashes its
// identify at once, so that those can be labelled; labelled units are listed
// with their label and left alone. The units lit stay lit.
//
//   auto report = identify::identify_unlabelled(controller, models, uids, locale);

#include <span>
#include <string>
#include <vector>

#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/tasks/scan/failed_fixture.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::identify {

struct LabelledFixture {
  rdm::Uid uid;
  std::string label;  // DEVICE_LABEL as shown

  friend bool operator==(const LabelledFixture&, const LabelledFixture&) = default;
};

struct UnlabelledReport {
  std::vector<rdm::Uid> lit;  // the units set identifying
  std::vector<LabelledFixture> labelled;
  std::vector<scan::FailedFixture> failed;

  friend bool operator==(const UnlabelledReport&, const UnlabelledReport&) = default;
};

// JSON: {"uid", "label"} and {"lit", "labelled", "failed"}.
const json::Codec& json_codec(const LabelledFixture*);
const json::Codec& json_codec(const UnlabelledReport*);

// For each unit in order: its DEVICE_LABEL read (a unit refusing it as an
// unknown PID has none; any other failure is "identify-label-unread" and the
// unit is left alone); a label blank after trimming white space, or none,
// lights the unit (set_lit), a refusal being "identify-refused".
UnlabelledReport identify_unlabelled(rdm::Controller& controller,
                                     const knowledge::quirks::ProfileLibrary& models,
                                     std::span<const rdm::Uid> uids, const text::Locale& locale);

}  // namespace veltrix::tasks::identify
