/*
 * Goes through a list of units in order, reads each label and sets identifying those that have
 * none. Each entry ends in exactly one of three lists, lit, labelled or failed, and a failure does
 * not stop the ones after it. The two codecs at the end give the report its JSON form.
 */
#include "veltrix/tasks/identify/unlabelled.hpp"

#include "veltrix/core/utf8.hpp"
#include "veltrix/tasks/identify/set_lit.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/nack_reason.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::tasks::identify {

UnlabelledReport identify_unlabelled(rdm::Controller& controller,
                                     const knowledge::quirks::ProfileLibrary& models,
                                     std::span<const rdm::Uid> uids, const text::Locale& locale) {
  UnlabelledReport out;
  // Read once; every failed entry carries the same universe.
  const auto universe = controller.transport().universe();
  for (const rdm::Uid& uid : uids) {
    auto label = rdm::SubDevice(controller, uid).label(rdm::pid::kDeviceLabel);
    if (label) {
      // Trimmed for the test alone: a label of blanks counts as none and the unit is lit, while a
      // real label is filed with its spaces.
      if (!core::utf8::trim_white_space(label->shown).empty()) {
        out.labelled.push_back(LabelledFixture{uid, label->shown});
        continue;
      }
    } else if (label.error().kind() != rdm::RdmError::Kind::Nack ||
               label.error().nack_reason() != rdm::NackReason(rdm::NackReason::Code::UnknownPid)) {
      out.failed.push_back(failed("identify-label-unread", uid, universe, label.error(), locale));
      continue;
    }
    // Reached with a blank label or an UnknownPid nack, which says the unit does not know the
    // label parameter. Any other error leaves the label in doubt, so that unit is not lit.
    if (auto done = set_lit(controller, models, uid, true)) {
      out.lit.push_back(uid);
    } else {
      out.failed.push_back(failed("identify-refused", uid, universe, done.error(), locale));
    }
  }
  return out;
}

const json::Codec& json_codec(const LabelledFixture*) {
  static const auto record =
      json::Record<LabelledFixture>("LabelledFixture", "A unit that already carries a label.")
          .field("uid", &LabelledFixture::uid, "The unit.")
          .field("label", &LabelledFixture::label, "Its DEVICE_LABEL as shown.");
  return record;
}

const json::Codec& json_codec(const UnlabelledReport*) {
  static const auto record =
      json::Record<UnlabelledReport>("UnlabelledReport",
                                     "What identifying the unlabelled units did.")
          .field("lit", &UnlabelledReport::lit, "The units set identifying.")
          .field("labelled", &UnlabelledReport::labelled,
                 "The units that carry a label, left alone.")
          .field("failed", &UnlabelledReport::failed,
                 "Units whose label could not be read, or that would not identify.");
  return record;
}

}  // namespace veltrix::tasks::identify
