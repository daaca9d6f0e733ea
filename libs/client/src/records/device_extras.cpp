/*
 * Words the optional extras a device reported as short display texts, and decides whether there is
 * anything to show at all. Each text function returns nullopt when its source fields are absent,
 * so callers can drop the row. is_empty goes through the fields group by group and reuses
 * orientation for the three pan and tilt flags.
 */
#include "veltrix/client/records/device_extras.hpp"

#include <vector>

#include "records/plain_numbers.hpp"
#include "records/translated.hpp"
#include "veltrix/client/records/mute_reply.hpp"
#include "veltrix/findings/snapshot/values.hpp"

namespace veltrix::client {

namespace {

// PIDs from this value up are shown by number as manufacturer PIDs: 0x7FFF is still labelled
// SERIAL_NUMBER, 0x8000 is not.
constexpr std::uint16_t kFirstManufacturerPid = 0x8000;

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += ", ";
    out += part;
  }
  return out;
}

}  // namespace

// A real serial number wins over the blank flag. The flag gives a translated word, so a device
// that answered with nothing readable differs from one with no answer recorded.
std::optional<std::string> serial_text(const findings::snapshot::DeviceExtras& extras) {
  if (extras.serial_number) return extras.serial_number;
  if (extras.serial_number_blank) return translated("blank");
  return std::nullopt;
}

// Depends on the PID alone, so a serial number stored without its PID has no source text.
std::optional<std::string> serial_source(const findings::snapshot::DeviceExtras& extras) {
  if (!extras.serial_number_pid) return std::nullopt;
  const std::uint16_t pid = *extras.serial_number_pid;
  const std::string name =
      pid < kFirstManufacturerPid
          ? translated("SERIAL_NUMBER")
          : filled(translated("manufacturer PID 0x%04X"), "0x%04X", findings::snapshot::hex4(pid));
  if (extras.serial_number_blank)
    return filled(translated("%1 answered with nothing printable in it, so this unit has no serial to give"),
                  "%1", name);
  return filled(translated("Read from %1"), "%1", name);
}

std::optional<std::string> orientation(const findings::snapshot::DeviceExtras& extras) {
  std::vector<std::string> parts;
  // Presence and value are separate here: a flag that is present but false still adds "pan
  // normal", while an absent one adds nothing.
  if (extras.pan_invert) parts.emplace_back(*extras.pan_invert ? "pan inverted" : "pan normal");
  if (extras.tilt_invert) parts.emplace_back(*extras.tilt_invert ? "tilt inverted" : "tilt normal");
  if (extras.pan_tilt_swap) parts.emplace_back(*extras.pan_tilt_swap ? "pan/tilt swapped" : "not swapped");
  if (parts.empty()) return std::nullopt;
  return joined(parts);
}

std::optional<std::string> dmx_stream(const findings::snapshot::DeviceExtras& extras) {
  if (!extras.comms_nsc) return std::nullopt;
  const auto& nsc = *extras.comms_nsc;
  std::vector<std::string> parts;
  if (nsc.packet_count) parts.push_back(decimal(*nsc.packet_count) + " packets");
  // A range needs both ends. 24 and 512 give "24–512 slots", and 512 twice gives "512 slots". With
  // either end missing, the most recent count is used if there is one.
  if (nsc.min_slot_count && nsc.max_slot_count) {
    if (*nsc.min_slot_count == *nsc.max_slot_count)
      parts.push_back(decimal(*nsc.min_slot_count) + " slots");
    else
      parts.push_back(decimal(*nsc.min_slot_count) + "\u2013" + decimal(*nsc.max_slot_count) + " slots");
  } else if (nsc.recent_slot_count) {
    parts.push_back(decimal(*nsc.recent_slot_count) + " slots last");
  }
  if (nsc.error_count) parts.push_back(decimal(*nsc.error_count) + " with errors");
  // If the record is present but holds none of these counts, the result is an empty string, not
  // nullopt.
  return joined(parts);
}

// A new field in DeviceExtras has to be added to one of these groups, or a device reporting only
// that field counts as empty.
bool is_empty(const findings::snapshot::DeviceExtras& e) {
  // The PID is tested as well as the number, so a blank answer that recorded its PID still counts
  // as content.
  const bool no_serial = !e.serial_number_pid && !e.serial_number;
  const bool no_lists = e.product_details.empty() && e.tags.empty() && e.presets.empty() && e.findings.empty();
  const bool no_urls = !e.manufacturer_url && !e.product_url && !e.firmware_url && !e.metadata_url;
  const bool no_sentences = !e.shipping_lock && !e.lamp_on_mode && !e.power_state && !e.preset_playback &&
                            !e.lock_state && !e.dmx_fail_mode && !e.dmx_startup_mode && !e.identify_mode &&
                            !e.preset_merge_mode && !e.dmx_block_address;
  const bool no_numbers = !e.unit_number && !e.burn_in_hours && !e.identify_timeout_s;
  const bool no_states = !e.identifying && !e.power_on_self_test && !e.power_off_ready;
  const bool no_records = !e.preset_info && !e.dimmer && !e.comms && !e.comms_nsc;
  const bool no_answered_lists = !e.controller_flags && !e.queued_sensors && !e.proxied_devices;
  // A discovery record counts only when flags finds something in it, so its mere presence does not
  // make the extras non-empty.
  const bool no_discovery = !e.discovery || !flags(*e.discovery);
  // orientation returns text as soon as one of its flags is present, so a lone pan_invert of false
  // already makes this false.
  return no_serial && no_lists && no_urls && no_sentences && no_numbers && !orientation(e) && no_states &&
         no_records && no_answered_lists && no_discovery;
}

}  // namespace veltrix::client
