#pragma once
// DeviceIdentity: what the standard identity parameters tell about one unit:
// its UID, its DEVICE_INFO and four labels, each absent when the unit did not
// answer it, refused it or sent one that is not a label. A plain value that
// owns its texts. Read by Controller::identity_with.

#include <optional>

#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm {

struct DeviceIdentity {
  Uid uid;
  pid::DeviceInfo info;
  std::optional<pid::text::Text> model_description;       // DEVICE_MODEL_DESCRIPTION
  std::optional<pid::text::Text> manufacturer_label;      // MANUFACTURER_LABEL
  std::optional<pid::text::Text> device_label;            // DEVICE_LABEL
  std::optional<pid::text::Text> software_version_label;  // SOFTWARE_VERSION_LABEL

  friend bool operator==(const DeviceIdentity&, const DeviceIdentity&) = default;
};

// JSON: an object of the six fields in order, every one written (an absent
// label as null); also read as an array of two to six of them in order. A
// label read back is cleaned as device text and cut to 32 bytes. Schema
// "DeviceIdentity".
const json::Codec& json_codec(const DeviceIdentity*);

}  // namespace veltrix::rdm
