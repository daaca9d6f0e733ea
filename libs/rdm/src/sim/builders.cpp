// SimDevice construction and builders.

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "veltrix/core/utf8.hpp"
#include "sim/wire.hpp"
#include "veltrix/rdm/sim/nth_serial.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::rdm::sim {

namespace {

using wire::kTemperature;
using wire::kStsOvertemp;
using wire::rank;

// with_sub_device_at aborts above this number, 65520 in decimal. It lies below 0xFFFF, which RDM
// uses to address all sub-devices at once.
constexpr std::uint16_t kLastSubDevice = 0xFFF0;
constexpr std::uint8_t kFanSensor = 0x15;

// "P-N" with N a decimal number (optional "+", value fitting 32 bits) counts
// on as "P-{N+n-1:02}"; any other label gets " n" appended.
std::string next_label(const std::string& label, std::uint32_t n) {
  // A unit without a label stays without one, whatever n is.
  if (label.empty()) return label;
  const auto dash = label.rfind('-');
  if (dash != std::string::npos) {
    std::string_view digits = std::string_view(label).substr(dash + 1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::uint32_t value = 0;
    const bool all_digits =
        !digits.empty() &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (all_digits) {
      // The whole tail must parse: a number too big for 32 bits, as in "X-4294967296", falls
      // through and gets " n" appended instead.
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      if (ec == std::errc{} && end == digits.data() + digits.size()) {
        // n counts from 1, the unit that keeps the number: "AURA-07" stays "AURA-07" for n = 1 and
        // becomes "AURA-09" for n = 3 (7 + 3 - 1).
        const std::uint32_t next = value + n - 1;  // wraps
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02u", static_cast<unsigned>(next));
        return label.substr(0, dash) + "-" + buf;
      }
    }
  }
  return label + " " + std::to_string(n);
}

bool valid_utf8(const Bytes& b) {
  return core::utf8::is_valid(
      std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

}  // namespace

// The device number comes first here but second in the UID, and both are plain integers, so
// swapped arguments would still compile. The info values below describe a plain unit with one
// slot, one personality and no sensors, for the fixtures to override.
SimDevice::SimDevice(std::uint32_t device_number, std::uint16_t manufacturer)
    : uid{manufacturer, device_number} {
  info.software_version_id = 0x10000;
  info.protocol_version = 0x0100;
  info.model_id = 0x0001;
  info.product_category = {0x0100};
  info.dmx_footprint = 1;
  info.dmx_start_address = 1;
  info.sub_device_count = 0;
  info.personality_current = 1;
  info.personality_count = 1;
  info.sensor_count = 0;
}

std::uint16_t SimParam::pid() const {
  return description.pid;
}

SimParam SimParam::with_enum_labels(const std::vector<std::string_view>& new_labels) && {
  labels.assign(new_labels.begin(), new_labels.end());
  return std::move(*this);
}

SimParam SimParam::with_enum_labels(const std::vector<std::string_view>& new_labels) const& {
  // The copy is a temporary, so this picks the && overload and does not call itself; the original
  // keeps its labels.
  return SimParam(*this).with_enum_labels(new_labels);
}

// Like the other && builders, this moves the device into a new object returned by value. Calls can
// be chained, but a named device has to be assigned the result, as it is left moved from.
SimDevice SimDevice::with_packed_pids() && {
  packed_pids = true;
  // Covers the sub-devices already present; with_sub_device_at passes the flag on to later ones,
  // so the two calls may come in either order.
  for (auto& [number, sub] : subdevices) sub.packed_pids = true;
  return std::move(*this);
}

std::optional<SimDevice> SimDevice::with_stalled_fan() && {
  const bool has_fan = std::any_of(sensors.begin(), sensors.end(), [](const SimSensor& s) {
    return s.definition.type.value == kFanSensor;
  });
  // Checked before anything is changed or moved, so the caller's device is intact when the answer
  // is nullopt.
  if (!has_fan) return std::nullopt;
  for (SimSensor& s : sensors) {
    if (s.definition.type.value == kFanSensor) {
      s.value = 0;
      s.lowest = 0;
      s.output_step = 0;
      s.ceiling.reset();
    } else if (s.definition.type.value == kTemperature) {
      const auto diff = static_cast<std::int16_t>(s.definition.range_max - s.definition.normal_max);
      const auto half = static_cast<std::int16_t>(diff / 2);
      // The reading goes halfway from the normal maximum to the range maximum: 70 and 90 give 70 +
      // 10 = 80. The floor of 1 keeps it above normal when the gap is 0 or 1, where halving gives
      // 0.
      const std::int16_t d = std::max<std::int16_t>(half, 1);
      s.value = static_cast<std::int16_t>(s.definition.normal_max + d);
      s.highest = std::max(s.highest, s.value);
      s.drift = 0;
      codec::status::StatusMessage m{};
      m.sub_device = 0;
      m.status_message_id = kStsOvertemp;
      m.data_value_1 = s.definition.number;
      m.data_value_2 = s.value;
      m.status_type = 0x03;
      status_messages.push_back(m);
    }
  }
  return std::move(*this);
}

SimDevice SimDevice::with_sub_device_at(std::uint16_t number, SimDevice sub) && {
  if (number < 1 || number > kLastSubDevice) {
    std::fprintf(stderr, "sub-devices are numbered 1\u2013%u\n", unsigned{kLastSubDevice});
    std::abort();
  }
  // Only a missing threshold is filled in; one set to 0 on purpose stays 0.
  if (!sub.status_threshold) sub.status_threshold = 2;
  sub.packed_pids = sub.packed_pids || packed_pids;
  subdevices.insert_or_assign(number, std::move(sub));
  // Counted after the insert, since a sub-device placed at a number already in use replaces the
  // old one and adds nothing. The root and all its sub-devices report the same count, so the ones
  // added earlier are updated too.
  const auto count = static_cast<std::uint16_t>(subdevices.size());
  info.sub_device_count = count;
  for (auto& [n, s] : subdevices) s.info.sub_device_count = count;
  // Must follow the insert, because it finds the sub-device through the map.
  lift_sub_device_status(number);
  return std::move(*this);
}

// Moves a sub-device's status messages to the root, which reports for the whole unit. Messages
// ranking below the sub-device's threshold are dropped, not left behind, and the others are
// stamped with its number in place of the one they were built with.
void SimDevice::lift_sub_device_status(std::uint16_t number) {
  auto it = subdevices.find(number);
  if (it == subdevices.end()) return;
  SimDevice& sub = it->second;
  const std::uint8_t threshold = sub.status_threshold ? rank(*sub.status_threshold) : 2;
  std::vector<codec::status::StatusMessage> messages = std::move(sub.status_messages);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  sub.status_messages.clear();
  if (threshold == 0) return;
  for (auto& m : messages) {
    if (rank(m.status_type) >= threshold) {
      m.sub_device = number;
      status_messages.push_back(m);
    }
  }
}

SimDevice SimDevice::with_factory_preset(std::uint16_t scene,
                                         std::optional<codec::config::PresetTiming> timing) && {
  codec::config::CapturePreset preset{};
  preset.scene = scene;
  preset.timing = timing;
  presets.insert_or_assign(scene, preset);
  read_only_scenes.insert(scene);
  return std::move(*this);
}

SimDevice SimDevice::with_personality_ids(
    const std::vector<std::pair<std::uint16_t, std::uint16_t>>& ids) && {
  personality_ids.clear();
  // Personalities are numbered from 1 in one byte: ids[0] belongs to personality 1, and entries
  // past the 255th are ignored because 256 would wrap to 0.
  for (std::size_t k = 0; k < ids.size() && k < 255; ++k) {
    personality_ids[static_cast<std::uint8_t>(k + 1)] = ids[k];
  }
  return std::move(*this);
}

// Makes the n-th unit of a batch out of a template: the label and serial numbers move on with n,
// while settings such as personality and dimmer curve change in the same way whatever n is.
SimDevice SimDevice::as_unit_off_the_truck(std::uint32_t n) && {
  device_label = next_label(device_label, n);
  if (serial_number) serial_number = nth_serial(*serial_number, n);
  for (SimParam& p : params) {
    // Some units give their serial number as a manufacturer parameter, recognised here by its data
    // type and exact description. Bytes that are not valid UTF-8 are left as they are.
    if (p.description.data_type.value == 0x02 &&
        p.description.description.shown == "SERIAL NUMBER" && valid_utf8(p.value)) {
      const std::string text(p.value.begin(), p.value.end());
      const std::string next = nth_serial(text, n);
      p.value.assign(next.begin(), next.end());
    }
  }
  if (personalities.size() >= 2) {
    // Picks a different personality that surely exists: 1 becomes 2, 2 becomes 1 and 3 becomes 2.
    // With fewer than two there is nothing to change to.
    personality = personality <= 1 ? 2 : static_cast<std::uint8_t>(personality - 1);
  }
  if (pan_invert) pan_invert = true;
  if (dimmer) {
    if (dimmer->curves.size() >= 2) dimmer->curve = dimmer->curve == 1 ? 2 : 1;
    if (dimmer->maximum_level) {
      std::uint16_t level = std::min<std::uint16_t>(dimmer->info.max_upper, 0xC000);
      // Together with the min above, this fits 0xC000 into the range the dimmer accepts: 0x8000 to
      // 0xFFFF leaves it at 0xC000, while an upper bound of 0xA000 would give 0xA000.
      level = std::max(level, dimmer->info.max_lower);
      dimmer->maximum_level = level;
    }
  }
  return std::move(*this);
}

SimDevice SimDevice::with_nack_description(std::uint16_t code, std::string text) && {
  nack_descriptions[code] = std::move(text);
  return std::move(*this);
}

SimDevice SimDevice::with_status_description(std::uint16_t id, std::string text) && {
  status_descriptions[id] = std::move(text);
  return std::move(*this);
}

SimDevice SimDevice::with_template_firmware() && {
  // The device number half of the UID is kept, so units made from different numbers remain
  // distinct.
  uid.manufacturer_id = 0x7FE1;
  info.model_id = 0x0000;
  manufacturer_label = "OEM";
  model_description = "LED 2 color";
  return std::move(*this);
}

SimDevice SimDevice::with_lock(std::vector<std::string> states) && {
  lock = SimLock{std::move(states), kSimPin, true, 0};
  return std::move(*this);
}

SimDevice SimDevice::with_tags(std::vector<std::string> list) && {
  tags = std::move(list);
  return std::move(*this);
}

// Replaces all three URLs at once, so nullopt also clears one set earlier; url_bytes turns a
// missing URL into NR_UNKNOWN_PID.
SimDevice SimDevice::with_urls(std::optional<std::string> manufacturer,
                               std::optional<std::string> product,
                               std::optional<std::string> firmware) && {
  manufacturer_url = std::move(manufacturer);
  product_url = std::move(product);
  firmware_url = std::move(firmware);
  return std::move(*this);
}

}  // namespace veltrix::rdm::sim
