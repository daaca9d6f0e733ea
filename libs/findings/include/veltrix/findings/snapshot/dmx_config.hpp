#pragma once
// DmxConfig: how a unit (or one sub-device) sits on the DMX line: start
// address, personality with its name, identifier and footprint, what each
// channel does, and the configuration findings. read_config reads it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/findings/snapshot/supported.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

enum class SlotLabelSource : std::uint8_t { Fixture, Standard, Unknown };

struct SlotReading {
  std::uint16_t offset = 0;   // from the start address, 0-based
  std::uint16_t channel = 0;  // start address + offset, held at 65535
  std::string kind;           // "primary", "fine", ...
  std::optional<std::string> label;
  SlotLabelSource label_source = SlotLabelSource::Unknown;
  std::optional<std::uint16_t> slot_id;   // a primary slot's label id
  std::optional<std::uint16_t> modifies;  // a secondary slot's primary offset
  std::optional<std::uint8_t> default_value;

  friend bool operator==(const SlotReading&, const SlotReading&) = default;
};

struct DmxConfig {
  std::uint16_t start_address = 0;
  std::uint8_t personality = 0;
  std::uint8_t personality_count = 0;
  std::optional<std::string> personality_name;
  std::optional<std::string> personality_id;  // "0012.0003", "user-defined", "undefined"
  std::uint16_t footprint = 0;                // DEVICE_INFO's, as reported
  std::optional<std::uint16_t> personality_footprint;
  bool footprint_stuck = false;
  std::vector<assess::Finding> findings;
  std::vector<SlotReading> slots;

  // The footprint the unit is placed by (see assess::placing_footprint).
  std::uint16_t placing_footprint() const;

  friend bool operator==(const DmxConfig&, const DmxConfig&) = default;
};

// Reads the configuration of `device` given its DEVICE_INFO. Only a
// transport failure or a cancellation fails; everything else is a problem
// note or falls back to DEVICE_INFO.
// JSON forms. SlotLabelSource: "fixture", "standard", "unknown".
// SlotReading: all eight keys always written (absent values as null); `kind`
// and `label` read back as stored prose. DmxConfig: `personality_footprint`
// left out when absent, `footprint_stuck` only written when true, the rest
// always; `personality_name` reads back as a 32-byte device text.
const json::Codec& json_codec(const SlotLabelSource*);
const json::Codec& json_codec(const SlotReading*);
const json::Codec& json_codec(const DmxConfig*);

Result<DmxConfig, rdm::RdmError> read_config(const rdm::SubDevice& device,
                                             const rdm::pid::DeviceInfo& info,
                                             const std::optional<Supported>& supported,
                                             bool footprint_stuck, const text::Locale& locale,
                                             Problems& problems);

}  // namespace veltrix::findings::snapshot
