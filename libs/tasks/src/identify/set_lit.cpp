/*
 * Sets a unit lit or dark by its identify state, swapping the value for models the profile library
 * marks as inverted. The model id comes from a device-info read made ahead of the set, and an
 * error from either step is returned unchanged.
 */
#include "veltrix/tasks/identify/set_lit.hpp"

#include "veltrix/text/message.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::tasks::identify {

Result<bool, rdm::RdmError> inverts(rdm::Controller& controller,
                                    const knowledge::quirks::ProfileLibrary& models, const rdm::Uid& uid) {
  // Without profiles no model can be marked inverted, so the unit is not queried.
  if (models.profiles().empty()) return false;
  auto info = rdm::SubDevice(controller, uid).device_info();
  if (!info) return std::move(info).error();
  return models.identify_inverted(uid.manufacturer_id, info->model_id);
}

Status<rdm::RdmError> set_lit(rdm::Controller& controller, const knowledge::quirks::ProfileLibrary& models,
                              const rdm::Uid& uid, bool lit) {
  auto inverted = inverts(controller, models, uid);
  if (!inverted) return std::move(inverted).error();
  // On an inverted model lit=true goes out as false.
  return controller.set_identify(uid, *inverted ? !lit : lit);
}

scan::FailedFixture failed(std::string_view id, const rdm::Uid& uid,
                           std::optional<rdm::PortAddress> universe, const rdm::RdmError& error,
                           const text::Locale& locale) {
  return scan::FailedFixture{
      uid, universe,
      text::Sentence(text::Message(id).arg("uid", uid.to_string()).arg("error", error.message()),
                     locale)};
}

}  // namespace veltrix::tasks::identify
