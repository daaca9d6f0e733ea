// SET handling of a simulated unit (root or sub-device record).

#include <algorithm>

#include "sim/wire.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/answer_helpers.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::rdm::sim {

using namespace wire;

namespace {

// Longest TEST_DATA echoed back; 231 bytes is the most parameter data one RDM packet can carry.
constexpr std::size_t kTestDataEcho = 231;
// The custom parameter that custom_set() refuses with kBurnInRunning while burn_in is not zero.
constexpr std::uint16_t kBurnInBlockedPid = 0x8F03;
constexpr std::uint16_t kBurnInRunning = 0x8001;
// DMX_START_ADDRESS of a unit with no DMX footprint.
constexpr std::uint16_t kNoStartAddress = 0xFFFF;

// A fresh empty answer each time: a simulated node's thread may still be
// answering while the program ends, after any static answer is destroyed.
Answer ok() { return Bytes{}; }

// Stores one byte after a check; NR_FORMAT_ERROR unless exactly one byte.
template <class Check>
Answer store_byte(std::optional<std::uint8_t>& field, Data data, Check allowed) {
  // Both checks come before the write, so a refused request leaves the old value. The length goes
  // first because the range check reads data[0].
  if (data.size() != 1) return nack(NR_FORMAT_ERROR);
  if (!allowed(data[0])) return nack(NR_DATA_OUT_OF_RANGE);
  field = data[0];
  return ok();
}
Answer store_any_byte(std::optional<std::uint8_t>& field, Data data) {
  return store_byte(field, data, [](std::uint8_t) { return true; });
}

// Selects choice n of `count` (1-based).
Answer select(std::uint8_t& current, std::size_t count, Data data) {
  if (data.size() != 1) return nack(NR_FORMAT_ERROR);
  // The stored number stays 1-based: with 4 choices, 1 to 4 are accepted and 0 and 5 are refused.
  if (data[0] < 1 || data[0] > count) return nack(NR_DATA_OUT_OF_RANGE);
  current = data[0];
  return ok();
}

// Data read as a big-endian unsigned number is below `limit`.
bool below(Data data, std::size_t limit) {
  std::uint64_t value = 0;
  for (std::uint8_t b : data) {
    // Tested before each shift: a value of at most 2^55 becomes at most 2^63 + 255, which still
    // fits in 64 bits. Leading zero bytes do no harm, so 00 00 00 02 reads as 2.
    if (value > (std::uint64_t{1} << 55)) return false;  // already far beyond any label count
    value = (value << 8) | b;
  }
  return value < limit;
}

}  // namespace

// Last resort of set_table() for PIDs it does not know or whose built-in field is absent. The
// order of the checks decides which reason a controller sees when several apply, and the value is
// replaced only after all of them pass.
Answer SimDevice::custom_set(std::uint16_t pid, Data data) {
  SimParam* p = param(pid);
  // A PID the unit implements without a SimParam record is refused for its command class; one it
  // does not implement at all is unknown.
  if (!p) return nack(implements(*this, pid) ? NR_UNSUPPORTED_COMMAND_CLASS : NR_UNKNOWN_PID);
  // A configured refusal overrides the checks below, whatever the request contains.
  if (p->forced_nack) return Err<NackReason>{*p->forced_nack};
  if (pid == kBurnInBlockedPid && burn_in && *burn_in != 0) return nack(kBurnInRunning);
  // Bit 0x02 of the description's command class marks a parameter that supports SET; bit 0x01
  // alone means GET only.
  if ((p->description.command_class & 0x02) == 0) return nack(NR_UNSUPPORTED_COMMAND_CLASS);
  // A described size of 0 turns the length check off instead of demanding empty data.
  if (p->description.pdl_size != 0 && data.size() != p->description.pdl_size) {
    return nack(NR_FORMAT_ERROR);
  }
  // Labels are numbered from 0, so a parameter with 3 labels accepts 0, 1 and 2. Empty data
  // carries no number and skips this check.
  if (!p->labels.empty() && !data.empty() && !below(data, p->labels.size())) {
    return nack(NR_DATA_OUT_OF_RANGE);
  }
  p->value.assign(data.begin(), data.end());
  return ok();
}

// Entry point of a SET for the root and for sub-devices alike; it filters what a lock forbids and
// leaves the rest to set_table().
Answer SimDevice::set(std::uint16_t pid, std::span<const std::uint8_t> data) {
  // TEST_DATA is echoed before the lock is looked at, since it changes nothing in the unit.
  if (pid == ids::kTestData && test_data) {
    if (data.size() > kTestDataEcho) return nack(NR_FORMAT_ERROR);
    return Bytes(data.begin(), data.end());
  }
  // LOCK_STATE has to pass, or a locked unit could not be unlocked again.
  if (lock_engaged() && pid != ids::kLockState) return nack(NR_WRITE_PROTECT);
  return set_table(pid, data);
}

// Most cases follow one pattern: an absent optional field or empty list means the unit lacks the
// built-in parameter, so custom_set() decides; then length, then range, then the write. Keeping
// the write last makes a refusal leave the unit as it was.
Answer SimDevice::set_table(std::uint16_t pid, Data data) {
  const auto fallback = [&] { return custom_set(pid, data); };
  const auto done = [](const Done& d) -> Answer {
    if (!d) return Err<NackReason>{d.error()};
    return Bytes{};
  };
  switch (pid) {
    case ids::kDeviceLabel: {
      // The limit counts the padding too: a text of 5 characters followed by more NULs than fit
      // under kLabelMax is refused.
      if (data.size() > codec::text::kLabelMax) return nack(NR_FORMAT_ERROR);
      // Kept byte for byte so that it reads back as sent: trailing NULs only
      // pad the text, and a byte the unit could not keep (anything but
      // printable ASCII) refuses the label rather than being dropped from it.
      std::size_t length = data.size();
      while (length > 0 && data[length - 1] == 0) --length;
      const auto kept = data.first(length);
      if (std::any_of(kept.begin(), kept.end(), [](std::uint8_t b) { return b < 0x20 || b > 0x7E; }))
        return nack(NR_DATA_OUT_OF_RANGE);
      device_label.assign(kept.begin(), kept.end());
      return ok();
    }

    // One-byte settings.
    case ids::kSubDeviceStatusReportThreshold:
      if (!status_threshold) return fallback();
      // Accepts 0 and 2 to 4; the value 1 is refused.
      return store_byte(status_threshold, data,
                        [](std::uint8_t v) { return v == 0 || (v >= 2 && v <= 4); });
    case ids::kLampState: {
      if (!lamp_state) return fallback();
      if (data.size() != 1) return nack(NR_FORMAT_ERROR);
      const std::uint8_t v = data[0];
      if (v == 0 || v == 3) {
        // Only 0 and 3 are stored as sent; the two strike requests below both end in state 1.
        lamp_state = v;
      } else if (v == 1 || v == 2) {
        // A strike is counted only when the lamp was not already in state 1. Starting from 0, SET
        // 2 gives state 1 and one more strike; a following SET 1 changes nothing. The test must
        // precede the assignment below.
        if (*lamp_state != 1 && lamp_strikes) ++*lamp_strikes;
        lamp_state = 1;
      } else {
        return nack(NR_DATA_OUT_OF_RANGE);
      }
      return ok();
    }
    case ids::kLampOnMode:
      if (!lamp_on_mode) return fallback();
      return store_any_byte(lamp_on_mode, data);
    case ids::kBurnIn:
      if (!burn_in) return fallback();
      return store_any_byte(burn_in, data);
    case ids::kShippingLock:
      if (!shipping_lock) return fallback();
      return store_byte(shipping_lock, data, [](std::uint8_t v) { return v <= 1; });
    case ids::kPowerState:
      if (!power_state) return fallback();
      return store_any_byte(power_state, data);
    case ids::kIdentifyMode:
      if (!identify_mode) return fallback();
      return store_any_byte(identify_mode, data);
    case ids::kPresetMergemode:
      if (!preset_merge_mode) return fallback();
      return store_any_byte(preset_merge_mode, data);

    // Booleans.
    case ids::kPanInvert:
    case ids::kTiltInvert:
    case ids::kPanTiltSwap: {
      std::optional<bool>& field = pid == ids::kPanInvert    ? pan_invert
                                   : pid == ids::kTiltInvert ? tilt_invert
                                                             : pan_tilt_swap;
      // Unlike most settings, an absent flag is refused outright and custom_set() is not asked.
      if (!field) return nack(NR_UNKNOWN_PID);
      if (data.size() != 1) return nack(NR_FORMAT_ERROR);
      if (data[0] > 1) return nack(NR_DATA_OUT_OF_RANGE);
      field = data[0] == 1;
      return ok();
    }
    case ids::kPowerOnSelfTest:
      if (!power_on_self_test) return fallback();
      if (data.size() != 1) return nack(NR_FORMAT_ERROR);
      // Any non-zero byte switches the self-test on, whereas the three flags above accept only 0
      // and 1.
      power_on_self_test = data[0] != 0;
      return ok();

    // Counters.
    case ids::kDeviceHours:
    case ids::kLampHours:
    case ids::kLampStrikes:
    case ids::kDevicePowerCycles:
    case ids::kDeviceUnitNumber: {
      // Binds the field by reference so that five counters share one set of checks; a PID added to
      // the case labels needs its own branch here or it would write unit_number.
      std::optional<std::uint32_t>& field = pid == ids::kDeviceHours         ? device_hours
                                            : pid == ids::kLampHours         ? lamp_hours
                                            : pid == ids::kLampStrikes       ? lamp_strikes
                                            : pid == ids::kDevicePowerCycles ? power_cycles
                                                                             : unit_number;
      // Only the unit number may be served by a custom parameter instead; the other absent
      // counters are unknown PIDs.
      if (!field) return pid == ids::kDeviceUnitNumber ? fallback() : nack(NR_UNKNOWN_PID);
      // Read-only applies to device hours and power cycles alone, and is reported before a wrong
      // length would be.
      if (counters_read_only && (pid == ids::kDeviceHours || pid == ids::kDevicePowerCycles)) {
        return nack(NR_UNSUPPORTED_COMMAND_CLASS);
      }
      if (data.size() != 4) return nack(NR_FORMAT_ERROR);
      field = be32(data);
      return ok();
    }

    // Selectors.
    case ids::kDmxPersonality: {
      if (personalities.empty()) return fallback();
      if (data.size() != 1) return nack(NR_FORMAT_ERROR);
      // The range is settled here because set_personality() stores whatever number it is given.
      if (data[0] < 1 || data[0] > personalities.size()) return nack(NR_DATA_OUT_OF_RANGE);
      return done(set_personality(data[0]));
    }
    case ids::kCurve:
      // The dimmer block and the list inside it are both optional, and the short-circuit keeps an
      // absent block from being dereferenced.
      if (!dimmer || dimmer->curves.empty()) return fallback();
      return select(dimmer->curve, dimmer->curves.size(), data);
    case ids::kOutputResponseTime:
      if (!dimmer || dimmer->response_times.empty()) return fallback();
      return select(dimmer->response_time, dimmer->response_times.size(), data);
    case ids::kModulationFrequency:
      if (!dimmer || dimmer->modulation_frequencies.empty()) return fallback();
      return select(dimmer->modulation_frequency, dimmer->modulation_frequencies.size(), data);

    // Everything else.
    case ids::kCommsStatus:
      if (!comms_status) return fallback();
      if (!data.empty()) return nack(NR_FORMAT_ERROR);
      // A SET of this PID is a reset: it takes no data and puts back default-constructed counters.
      comms_status = codec::comms::CommsStatus{};
      return ok();
    case ids::kCommsStatusNsc:
      if (!comms_status_nsc) return fallback();
      if (!data.empty()) return nack(NR_FORMAT_ERROR);
      {
        auto& c = *comms_status_nsc;
        // Only counters the unit reports are zeroed; an absent one stays absent, so the next GET
        // does not start to show counters the unit does not have.
        if (c.checksum) c.checksum = 0;
        if (c.packet_count) c.packet_count = 0;
        if (c.recent_slot_count) c.recent_slot_count = 0;
        if (c.min_slot_count) c.min_slot_count = 0;
        if (c.max_slot_count) c.max_slot_count = 0;
        if (c.error_count) c.error_count = 0;
      }
      return ok();
    case ids::kClearStatusId: {
      if (!data.empty()) return nack(NR_FORMAT_ERROR);
      status_messages.clear();
      // Must follow the clear, which would otherwise wipe the messages that sensors raise again.
      // The same order is kept for each sub-device below.
      reassert_sensor_status();
      for (auto& [number, sub] : subdevices) {
        sub.status_messages.clear();
        sub.reassert_sensor_status();
        lift_sub_device_status(number);
      }
      return ok();
    }
    case ids::kQueuedMessageSensorSubscribe:
      if (!sensor_subscriptions) return fallback();
      return done(set_subscriptions(data));
    case ids::kPackedPidSub:
      if (!packed_pids) return fallback();
      return done(set_packed_sub(data));
    case ids::kPackedPidIndex:
      if (!packed_pids) return fallback();
      return done(set_packed_index(data));
    case ids::kDmxStartAddress: {
      // The length first, as for every other SET: a malformed request is a
      // format error whatever the unit. A unit with no footprint reports the
      // address 0xFFFF and has none to set; it still lists the PID, so a
      // well-formed request is refused for its value.
      if (data.size() != 2) return nack(NR_FORMAT_ERROR);
      if (dmx_start_address == kNoStartAddress) return nack(NR_DATA_OUT_OF_RANGE);
      const std::uint16_t address = be16(data);
      // A DMX universe has 512 slots and addresses count from 1, so 0 and 513 are both out of
      // range.
      if (address == 0 || address > 512) return nack(NR_DATA_OUT_OF_RANGE);
      dmx_start_address = address;
      return ok();
    }
    case ids::kDmxBlockAddress:
      if (!block_address) return fallback();
      return done(set_block_address(data));
    case ids::kDmxFailMode:
    case ids::kDmxStartupMode: {
      // Fail and startup mode share one 7-byte layout, so one body serves both through this
      // reference.
      std::optional<codec::e1_37_1::NoSignalMode>& field =
          pid == ids::kDmxFailMode ? fail_mode : startup_mode;
      if (!field) return fallback();
      if (data.size() != 7) return nack(NR_FORMAT_ERROR);
      // The decode result is dereferenced without a test of its own, so the exact length check
      // above has to stay in front of it.
      field = *codec::e1_37_1::NoSignalMode::decode(data);
      return ok();
    }
    case ids::kRecordSensors: {
      if (sensors.empty()) return fallback();
      if (data.size() != 1) return nack(NR_FORMAT_ERROR);
      const std::uint8_t n = data[0];
      // Sensors count from 0 and 0xFF stands for all of them: with 3 sensors, 0, 1, 2 and 0xFF are
      // accepted, and 3 is refused.
      if (n != 0xFF && n >= sensors.size()) return nack(NR_DATA_OUT_OF_RANGE);
      for (std::size_t i = 0; i < sensors.size(); ++i) {
        SimSensor& s = sensors[i];
        // Bit 0x01 marks a sensor that can record a value. Sensors without it are skipped without
        // a refusal.
        if ((n == 0xFF || i == n) && (s.definition.recorded_value_support & 0x01) != 0) {
          s.recorded = s.value;
        }
      }
      return ok();
    }
    case ids::kMinimumLevel: {
      if (!dimmer || !dimmer->minimum_level) return fallback();
      if (data.size() != 5) return nack(NR_FORMAT_ERROR);
      // Layout of the 5 bytes: increasing level in 0-1, decreasing level in 2-3, the
      // on-below-minimum flag in 4.
      const std::uint16_t increasing = be16(data);
      if (increasing < dimmer->info.min_lower || increasing > dimmer->info.min_upper) {
        return nack(NR_DATA_OUT_OF_RANGE);
      }
      codec::e1_37_1::MinimumLevel level{};
      level.increasing = increasing;
      // A dimmer without split levels ignores bytes 2-3 and keeps both levels equal: a request of
      // 100 and 50 stores 100 twice.
      level.decreasing = dimmer->info.split_levels ? be16(data, 2) : increasing;
      level.on_below_minimum = data[4] != 0;
      dimmer->minimum_level = level;
      return ok();
    }
    case ids::kMaximumLevel: {
      if (!dimmer || !dimmer->maximum_level) return fallback();
      if (data.size() != 2) return nack(NR_FORMAT_ERROR);
      const std::uint16_t level = be16(data);
      // Both bounds are inclusive, as for the minimum level.
      if (level < dimmer->info.max_lower || level > dimmer->info.max_upper) {
        return nack(NR_DATA_OUT_OF_RANGE);
      }
      dimmer->maximum_level = level;
      return ok();
    }
    case ids::kLockPin: {
      if (!lock) return fallback();
      if (data.size() != 4) return nack(NR_FORMAT_ERROR);
      const std::uint16_t next = be16(data);
      // The new PIN comes first in the data and the current one second. More than four decimal
      // digits counts as a malformed request and is reported even when the current PIN is wrong.
      if (next > 9999) return nack(NR_FORMAT_ERROR);
      if (be16(data, 2) != lock->pin) return nack(NR_DATA_OUT_OF_RANGE);
      lock->pin = next;
      return ok();
    }
    case ids::kLockState: {
      if (!lock) return fallback();
      if (data.size() != 3) return nack(NR_FORMAT_ERROR);
      // Here the PIN leads and the wanted state follows in byte 2.
      if (be16(data) != lock->pin) return nack(NR_DATA_OUT_OF_RANGE);
      // State 0 is valid besides the listed ones, so the largest accepted number equals the size
      // of the list: 2 entries allow 0, 1 and 2.
      if (data[2] > lock->states.size()) return nack(NR_DATA_OUT_OF_RANGE);
      lock->state = data[2];
      return ok();
    }
    case ids::kAddTag:
    case ids::kRemoveTag: {
      if (!tags) return fallback();
      auto tag = tag_arg(data);
      if (!tag) return Err<NackReason>{tag.error()};
      if (pid == ids::kAddTag) {
        // Adding a tag already present succeeds and leaves a single copy.
        if (std::find(tags->begin(), tags->end(), *tag) == tags->end()) tags->push_back(*tag);
      } else {
        // Removing a tag that is not in the list also succeeds.
        std::erase(*tags, *tag);
      }
      return ok();
    }
    case ids::kClearTags:
      if (!tags) return fallback();
      tags->clear();
      return ok();
    case ids::kIdentifyDevice:
      if (data.size() != 1) return nack(NR_FORMAT_ERROR);
      if (data[0] > 1) return nack(NR_DATA_OUT_OF_RANGE);
      // A unit breaking IdentifyStored still acknowledges, so only a later GET reveals that
      // nothing changed.
      if (!misbehaviour.breaks(Rule::IdentifyStored)) identify = data[0] == 1;
      return ok();
    case ids::kResetDevice:
      if (data.size() != 1) return nack(NR_FORMAT_ERROR);
      // 0x01 asks for a warm reset and 0xFF for a cold one.
      if (data[0] != 0x01 && data[0] != 0xFF) return nack(NR_DATA_OUT_OF_RANGE);
      reset(data[0] == 0xFF);
      return ok();
    case ids::kPerformSelftest: {
      if (self_test_descriptions.empty()) return fallback();
      if (data.size() != 1) return nack(NR_FORMAT_ERROR);
      const std::uint8_t n = data[0];
      // Tests are numbered from 1; 0 and 0xFF are accepted besides them. With 3 tests, 4 to 254
      // are refused.
      if (n != 0 && n != 0xFF && n > self_test_descriptions.size()) {
        return nack(NR_DATA_OUT_OF_RANGE);
      }
      running_self_test = n;
      return ok();
    }
    case ids::kCapturePreset: {
      if (!preset_playback) return fallback();
      // Here the decoder judges the length and a failed decode becomes a format error, so its
      // result is tested before use.
      auto preset = codec::config::CapturePreset::decode(data);
      if (!preset) return nack(NR_FORMAT_ERROR);
      const std::uint16_t scene = preset->scene;
      // 0 and 0xFFFF are refused as scene numbers on any unit; the upper limit applies only when
      // the unit describes its presets.
      if (scene == 0 || scene == 0xFFFF || (preset_info && scene > preset_info->max_scene)) {
        return nack(NR_DATA_OUT_OF_RANGE);
      }
      if (read_only_scenes.count(scene)) return nack(NR_WRITE_PROTECT);
      // Capturing a scene again replaces the earlier capture.
      presets.insert_or_assign(scene, *preset);
      return ok();
    }
    case ids::kPresetPlayback:
      if (!preset_playback) return fallback();
      if (data.size() != 3) return nack(NR_FORMAT_ERROR);
      // Relies on the 3-byte check above, because the decode result is used untested.
      preset_playback = *codec::config::PresetPlayback::decode(data);
      return ok();
    case ids::kPresetStatus: {
      if (!preset_info) return fallback();
      if (data.size() != 9) return nack(NR_FORMAT_ERROR);
      // Layout of the 9 bytes: scene in 0-1, three 16-bit times in 2-7, and the clear flag in byte
      // 8.
      const std::uint16_t scene = be16(data);
      if (auto check = preset_status(scene); !check) return Err<NackReason>{check.error()};
      auto it = presets.find(scene);
      if (data[8] != 0) {
        if (read_only_scenes.count(scene)) return nack(NR_WRITE_PROTECT);
        // Clearing ignores the times sent along and succeeds even when the scene was not captured.
        presets.erase(scene);
        return ok();
      }
      // Timing can be changed only for a stored preset; the rest of that preset is kept.
      if (it == presets.end()) return nack(NR_DATA_OUT_OF_RANGE);
      it->second.timing = codec::config::PresetTiming{be16(data, 2), be16(data, 4), be16(data, 6)};
      return ok();
    }
    case ids::kIdentifyTimeout:
      if (!identify_timeout) return fallback();
      if (data.size() != 2) return nack(NR_FORMAT_ERROR);
      identify_timeout = be16(data);
      return ok();
    default:
      return fallback();
  }
}

// Moves status messages along with the personality. Leaving one that has a message reports that
// condition as cleared, entering one that has a message reports it, and the cleared one comes
// first. Selecting the current personality again reports nothing.
Done SimDevice::set_personality(std::uint8_t next) {
  if (next != personality) {
    if (auto it = personality_status.find(personality); it != personality_status.end()) {
      codec::status::StatusMessage cleared = it->second;
      if (codec::status::holds_condition(cleared.status_type)) {
        // In RDM a cleared status type is the active one plus 0x10, for example warning 0x03
        // becomes 0x13. Types that hold no condition are sent on unchanged.
        cleared.status_type = static_cast<std::uint8_t>(cleared.status_type + 0x10);
      }
      status_messages.push_back(cleared);
    }
    if (auto it = personality_status.find(next); it != personality_status.end()) {
      status_messages.push_back(it->second);
    }
  }
  personality = next;
  return Unit{};
}

// A warm reset only un-mutes the unit and is logged; a cold one also drops volatile state and
// counts as a power cycle.
void SimDevice::reset(bool cold) {
  muted = false;
  // Logged before the early return so that both kinds appear: 1 for cold, 0 for warm.
  resets.push_back(cold ? 1 : 0);
  if (!cold) return;
  identify = false;
  running_self_test = 0;
  status_messages.clear();
  queued.clear();
  // Without its cursor, an answer sent half way before the reset starts again from its first byte.
  overflow_cursors.clear();
  if (power_cycles) ++*power_cycles;
}

}  // namespace veltrix::rdm::sim
