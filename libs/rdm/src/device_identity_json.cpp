/*
 * Describes to the JSON layer how a DeviceIdentity is stored, by binding each JSON key to a struct
 * member. The uid and info fields use their own codecs, while the four label fields share one
 * optional-text codec and are each marked defaulted.
 */
#include <nlohmann/json.hpp>

#include "veltrix/json/record.hpp"
#include "veltrix/rdm/device_identity.hpp"
#include "veltrix/rdm/pid/text/stored.hpp"

namespace veltrix::rdm {

namespace {

// One cap serves all four label fields, so changing it changes each of them.
constexpr std::size_t kLabelCap = 32;

}  // namespace

const json::Codec& json_codec(const DeviceIdentity*) {
  namespace stored = pid::text::stored;
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers that hold on to it.
  static const auto record =
      json::Record<DeviceIdentity>(
          "DeviceIdentity",
          "Everything the standard identity PIDs tell us about one device. Labels\nare optional "
          "because fixtures may NACK any of them.")
          .field("uid", &DeviceIdentity::uid)
          .field("info", &DeviceIdentity::info)
          .field("model_description", &DeviceIdentity::model_description,
                 stored::opt_text(kLabelCap))
          .defaulted()
          .field("manufacturer_label", &DeviceIdentity::manufacturer_label,
                 stored::opt_text(kLabelCap))
          .defaulted()
          .field("device_label", &DeviceIdentity::device_label, stored::opt_text(kLabelCap))
          .defaulted()
          .field("software_version_label", &DeviceIdentity::software_version_label,
                 stored::opt_text(kLabelCap))
          .defaulted();
  return record;
}

}  // namespace veltrix::rdm
