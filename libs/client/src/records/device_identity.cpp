/*
 * Names a device by the shown texts of its manufacturer label and model description, falling back
 * to the UID when both are absent or empty.
 */
#include "veltrix/client/records/device_identity.hpp"

#include "records/name_parts.hpp"

namespace veltrix::client {

namespace {

const std::string* shown(const std::optional<rdm::pid::text::Text>& label) {
  return label ? &label->shown : nullptr;
}

}  // namespace

std::string display_name(const rdm::DeviceIdentity& identity) {
  return joined_name(shown(identity.manufacturer_label), shown(identity.model_description),
                     identity.uid.to_string());
}

}  // namespace veltrix::client
