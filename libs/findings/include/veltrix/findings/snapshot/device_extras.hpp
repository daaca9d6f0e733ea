#pragma once
// DeviceExtras: the facts of a unit that come from optional parameters,
// beyond DEVICE_INFO and the identity: serial number, product details, URLs,
// settings in words, presets, dimmer settings, communication counts,
// discovery flags and the findings they raise. Every fact is optional, as
// every one of these parameters is.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/snapshot/dimmer_settings.hpp"
#include "veltrix/findings/snapshot/preset_entry.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/mute_reply.hpp"
#include "veltrix/rdm/pid/comms/comms_status.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_info.hpp"
#include "veltrix/rdm/pid/e1_37_5/comms_status_nsc.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm::pid::text {
struct Text;
}  // namespace veltrix::rdm::pid::text

namespace veltrix::findings::snapshot {

class Problems;

struct DeviceExtras {
  // The serial fields move together: a serial parameter that answered sets
  // serial_number_pid, and serial_number_blank when nothing printable came.
  std::optional<std::string> serial_number;
  std::optional<std::uint16_t> serial_number_pid;
  bool serial_number_blank = false;
  std::string product_category;  // the product category's name, always set
  std::vector<std::string> product_details;
  std::optional<std::string> manufacturer_url;
  std::optional<std::string> product_url;
  std::optional<std::string> firmware_url;
  std::optional<std::string> metadata_url;
  std::optional<text::Sentence> shipping_lock;
  std::optional<std::uint32_t> unit_number;
  std::vector<std::string> tags;
  std::optional<text::Sentence> lamp_on_mode;
  std::optional<text::Sentence> power_state;
  std::optional<text::Sentence> preset_playback;
  std::optional<bool> pan_invert;
  std::optional<bool> tilt_invert;
  std::optional<bool> pan_tilt_swap;
  std::optional<text::Sentence> lock_state;
  std::optional<text::Sentence> dmx_fail_mode;
  std::optional<text::Sentence> dmx_startup_mode;
  std::optional<std::uint8_t> burn_in_hours;
  std::optional<text::Sentence> identify_mode;
  std::optional<bool> identifying;
  std::optional<bool> power_on_self_test;
  std::optional<text::Sentence> preset_merge_mode;
  std::optional<rdm::pid::e1_37_1::PresetInfo> preset_info;
  std::vector<PresetEntry> presets;
  std::optional<text::Sentence> dmx_block_address;
  std::optional<DimmerSettings> dimmer;
  std::optional<rdm::pid::comms::CommsStatus> comms;
  std::optional<rdm::pid::e1_37_5::CommsStatusNsc> comms_nsc;
  std::optional<std::uint16_t> identify_timeout_s;
  std::optional<bool> power_off_ready;
  std::optional<std::vector<std::string>> controller_flags;  // [] answered, none set
  std::optional<std::vector<std::uint8_t>> queued_sensors;
  std::optional<rdm::MuteReply> discovery;  // absent without discovery
  std::optional<std::vector<rdm::Uid>> proxied_devices;
  std::vector<assess::Finding> findings;

  // Records a serial number read from `pid`: its display string (a
  // non-printable text noted in `problems`), or absent with the blank flag
  // when nothing of it is printable; the PID either way (extras.cpp).
  void set_serial(std::uint16_t pid, const rdm::pid::text::Text& text, Problems& problems);

  friend bool operator==(const DeviceExtras&, const DeviceExtras&) = default;
};

// JSON form: every fact always written (null when absent), but
// `serial_number_pid` left out when absent and `serial_number_blank` unless
// true. Texts read back cleaned: the serial as a 231-byte device text, URLs
// at 7623 bytes, tags verbatim, names as prose.
const json::Codec& json_codec(const DeviceExtras*);

}  // namespace veltrix::findings::snapshot
