// GET answers of a simulated unit (root or sub-device record).

#include <algorithm>

#include "veltrix/core/utf8.hpp"
#include "sim/wire.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/answer_helpers.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::rdm::sim {

using namespace wire;

namespace {

constexpr std::size_t kTestDataLimit = 4096;

// A description chosen by a one-byte number from 1 to `count`.
Result<std::uint8_t, NackReason> numbered(Data data, std::size_t count) {
  if (data.size() != 1) return nack(NR_FORMAT_ERROR);
  if (data[0] == 0 || data[0] > count) return nack(NR_DATA_OUT_OF_RANGE);
  return data[0];
}

// A one-byte setting, or NR_UNKNOWN_PID when the unit lacks it.
Answer byte_or_unknown(const std::optional<std::uint8_t>& v) {
  if (!v) return nack(NR_UNKNOWN_PID);
  return u8(*v);
}
Answer flag_or_unknown(const std::optional<bool>& v) {
  if (!v) return nack(NR_UNKNOWN_PID);
  return codec::encode_on_off(*v);
}
Answer counter_or_unknown(const std::optional<std::uint32_t>& v) {
  if (!v) return nack(NR_UNKNOWN_PID);
  return u32(*v);
}

bool is_manufacturer_pid(std::uint16_t pid) {
  return pid >= 0x8000 && pid <= 0xFFDF;
}

}  // namespace

const SimParam* SimDevice::param(std::uint16_t pid) const {
  for (const SimParam& p : params) {
    if (p.pid() == pid) return &p;
  }
  return nullptr;
}

SimParam* SimDevice::param(std::uint16_t pid) {
  for (SimParam& p : params) {
    if (p.pid() == pid) return &p;
  }
  return nullptr;
}

std::uint16_t SimDevice::footprint() const {
  if (personality >= 1 && personality <= personalities.size()) {
    return personalities[personality - 1].footprint;
  }
  return info.dmx_footprint;
}

codec::DeviceInfo SimDevice::device_info() const {
  codec::DeviceInfo out = info;
  out.dmx_start_address = dmx_start_address;
  out.sensor_count = static_cast<std::uint8_t>(std::min<std::size_t>(sensors.size(), 255));
  if (!personalities.empty()) {
    out.personality_current = personality;
    out.personality_count =
        static_cast<std::uint8_t>(std::min<std::size_t>(personalities.size(), 255));
    if (personality >= 1 && personality <= personalities.size()) {
      out.dmx_footprint = personalities[personality - 1].footprint;
    }
  }
  if (stuck_footprint) out.dmx_footprint = *stuck_footprint;
  return out;
}

Answer SimDevice::custom_get(std::uint16_t pid) const {
  const SimParam* p = param(pid);
  if (!p) return nack(implements(*this, pid) ? NR_UNSUPPORTED_COMMAND_CLASS : NR_UNKNOWN_PID);
  if (p->forced_nack) return Err<NackReason>{*p->forced_nack};
  if ((p->description.command_class & 0x01) == 0) return nack(NR_UNSUPPORTED_COMMAND_CLASS);
  return p->value;
}

Answer SimDevice::get(std::uint16_t pid, std::span<const std::uint8_t> data) {
  if (auto it = get_nacks.find(pid); it != get_nacks.end()) return Err<NackReason>{it->second};
  return get_table(pid, data);
}

Answer SimDevice::get_table(std::uint16_t pid, Data data) {
  const auto fallback = [&] { return custom_get(pid); };
  switch (pid) {
    // Texts every unit has.
    case ids::kDeviceModelDescription:
      return label(model_description);
    case ids::kManufacturerLabel:
      return label(manufacturer_label);
    case ids::kDeviceLabel:
      return label(device_label);
    case ids::kSoftwareVersionLabel:
      return label(software_version_label);

    // Optional texts.
    case ids::kSerialNumber:
      if (!serial_number) return nack(NR_UNKNOWN_PID);
      return label(*serial_number);
    case ids::kManufacturerUrl:
      return url_bytes(manufacturer_url);
    case ids::kProductUrl:
      return url_bytes(product_url);
    case ids::kFirmwareUrl:
      return url_bytes(firmware_url);
    case ids::kMetadataJsonUrl:
      return url_bytes(metadata_url);

    // Optional one-byte values.
    case ids::kSubDeviceStatusReportThreshold:
      return byte_or_unknown(status_threshold);
    case ids::kControllerFlagSupport:
      if (!controller_flags) return nack(NR_UNKNOWN_PID);
      return codec::config::ControllerFlags{*controller_flags}.encode();
    case ids::kLampState:
      return byte_or_unknown(lamp_state);
    case ids::kLampOnMode:
      return byte_or_unknown(lamp_on_mode);
    case ids::kBurnIn:
      return byte_or_unknown(burn_in);
    case ids::kShippingLock:
      return byte_or_unknown(shipping_lock);
    case ids::kPowerState:
      return byte_or_unknown(power_state);
    case ids::kIdentifyMode:
      return byte_or_unknown(identify_mode);
    case ids::kPresetMergemode:
      return byte_or_unknown(preset_merge_mode);

    // Optional booleans.
    case ids::kPanInvert:
      return flag_or_unknown(pan_invert);
    case ids::kTiltInvert:
      return flag_or_unknown(tilt_invert);
    case ids::kPanTiltSwap:
      return flag_or_unknown(pan_tilt_swap);
    case ids::kPowerOnSelfTest:
      return flag_or_unknown(power_on_self_test);
    case ids::kPowerOffReady:
      return flag_or_unknown(power_off_ready);

    // Optional counters.
    case ids::kDeviceHours:
      return counter_or_unknown(device_hours);
    case ids::kLampHours:
      return counter_or_unknown(lamp_hours);
    case ids::kLampStrikes:
      return counter_or_unknown(lamp_strikes);
    case ids::kDevicePowerCycles:
      return counter_or_unknown(power_cycles);
    case ids::kDeviceUnitNumber:
      return counter_or_unknown(unit_number);

    // Selectors: current choice and number of choices.
    case ids::kDmxPersonality:
      if (personalities.empty()) return fallback();
      return codec::config::DmxPersonality{personality,
                                           static_cast<std::uint8_t>(personalities.size())}
          .encode();
    case ids::kCurve:
      if (!dimmer || dimmer->curves.empty()) return nack(NR_UNKNOWN_PID);
      return Bytes{dimmer->curve, static_cast<std::uint8_t>(dimmer->curves.size())};
    case ids::kOutputResponseTime:
      if (!dimmer || dimmer->response_times.empty()) return nack(NR_UNKNOWN_PID);
      return Bytes{dimmer->response_time, static_cast<std::uint8_t>(dimmer->response_times.size())};
    case ids::kModulationFrequency:
      if (!dimmer || dimmer->modulation_frequencies.empty()) return nack(NR_UNKNOWN_PID);
      return Bytes{dimmer->modulation_frequency,
                   static_cast<std::uint8_t>(dimmer->modulation_frequencies.size())};
    case ids::kLockState:
      if (!lock) return nack(NR_UNKNOWN_PID);
      return Bytes{lock->state, static_cast<std::uint8_t>(lock->states.size())};

    // Descriptions by number.
    case ids::kDmxPersonalityDescription: {
      if (personalities.empty()) return fallback();
      auto n = numbered(data, personalities.size());
      if (!n) return Err<NackReason>{n.error()};
      codec::config::PersonalityDescription d = personalities[*n - 1];
      if (misbehaviour.breaks(Rule::TextPrintableAscii)) {
        Bytes text = label(d.description.shown);
        if (text.size() > 30) text.resize(30);
        text.push_back(0xB0);
        text.push_back(0xB0);
        auto decoded = codec::text::decode_label(text);
        if (!decoded) return nack(NR_FORMAT_ERROR);
        d.description = std::move(*decoded);
      }
      return d.encode();
    }
    case ids::kSelfTestDescription: {
      if (self_test_descriptions.empty()) return fallback();
      auto n = numbered(data, self_test_descriptions.size());
      if (!n) return Err<NackReason>{n.error()};
      return numbered_text(*n, self_test_descriptions[*n - 1]);
    }
    case ids::kCurveDescription:
    case ids::kOutputResponseTimeDescription: {
      if (!dimmer) return nack(NR_UNKNOWN_PID);
      const auto& list = pid == ids::kCurveDescription ? dimmer->curves : dimmer->response_times;
      if (list.empty()) return nack(NR_UNKNOWN_PID);
      auto n = numbered(data, list.size());
      if (!n) return Err<NackReason>{n.error()};
      return numbered_text(*n, list[*n - 1]);
    }
    case ids::kModulationFrequencyDescription: {
      if (!dimmer || dimmer->modulation_frequencies.empty()) return nack(NR_UNKNOWN_PID);
      auto n = numbered(data, dimmer->modulation_frequencies.size());
      if (!n) return Err<NackReason>{n.error()};
      const SimModulationFrequency& f = dimmer->modulation_frequencies[*n - 1];
      return codec::e1_37_1::ModulationFrequencyDescription{*n, f.frequency, as_text(f.description)}
          .encode();
    }
    case ids::kLockStateDescription: {
      if (!lock) return nack(NR_UNKNOWN_PID);
      auto n = numbered(data, lock->states.size());
      if (!n) return Err<NackReason>{n.error()};
      return numbered_text(*n, lock->states[*n - 1]);
    }

    // Everything else.
    case ids::kProxiedDevices:
      if (!proxied_devices) return nack(NR_UNKNOWN_PID);
      proxied_changed = false;
      return codec::proxy::encode_proxied_devices(*proxied_devices);
    case ids::kProxiedDeviceCount:
      if (!proxied_devices) return nack(NR_UNKNOWN_PID);
      return codec::proxy::ProxiedDeviceCount{static_cast<std::uint16_t>(proxied_devices->size()),
                                              static_cast<std::uint8_t>(proxied_changed ? 1 : 0)}
          .encode();
    case ids::kCommsStatus:
      if (!comms_status) return nack(NR_UNKNOWN_PID);
      return comms_status->encode();
    case ids::kTestData: {
      if (!test_data) return fallback();
      if (data.size() != 2) return nack(NR_FORMAT_ERROR);
      const std::uint16_t length = be16(data);
      if (length > kTestDataLimit) return nack(NR_DATA_OUT_OF_RANGE);
      return codec::e1_37_5::test_data_pattern(length);
    }
    case ids::kCommsStatusNsc:
      if (!comms_status_nsc) return nack(NR_UNKNOWN_PID);
      return comms_status_nsc->encode();
    case ids::kStatusMessages:
      return get_status_messages(data);
    case ids::kStatusIdDescription: {
      if (status_descriptions.empty()) return fallback();
      if (data.size() != 2) return nack(NR_FORMAT_ERROR);
      auto it = status_descriptions.find(be16(data));
      if (it == status_descriptions.end()) return nack(NR_DATA_OUT_OF_RANGE);
      return label(it->second);
    }
    case ids::kQueuedMessageSensorSubscribe:
      if (!sensor_subscriptions) return nack(NR_UNKNOWN_PID);
      return Bytes(sensor_subscriptions->begin(), sensor_subscriptions->end());
    case ids::kSupportedParameters:
      return codec::config::encode_supported_parameters(supported_parameters());
    case ids::kParameterDescription: {
      if (data.size() != 2) return nack(NR_FORMAT_ERROR);
      const std::uint16_t wanted = be16(data);
      for (const SimParam& sp : params) {
        if (sp.pid() == wanted && sp.described) return sp.description.encode();
      }
      return nack(NR_DATA_OUT_OF_RANGE);
    }
    case ids::kMetadataParameterVersion:
    case ids::kMetadataJson: {
      const bool any = std::any_of(params.begin(), params.end(),
                                   [](const SimParam& sp) { return sp.metadata.has_value(); });
      if (!any) return fallback();
      if (data.size() != 2) return nack(NR_FORMAT_ERROR);
      const std::uint16_t wanted = be16(data);
      if (!is_manufacturer_pid(wanted)) return nack(NR_DATA_OUT_OF_RANGE);
      const SimParam* sp = param(wanted);
      if (!sp || !sp->metadata) return nack(NR_DATA_OUT_OF_RANGE);
      if (pid == ids::kMetadataParameterVersion) {
        return codec::e1_37_5::MetadataVersion{wanted, sp->metadata->version}.encode();
      }
      return codec::e1_37_5::MetadataJson{wanted, sp->metadata->document}.encode();
    }
    case ids::kSupportedParametersEnhanced:
      if (!packed_pids) return fallback();
      return codec::packed::encode_supported_parameters_enhanced(supported_parameters_enhanced());
    case ids::kNackDescription: {
      if (nack_descriptions.empty()) return fallback();
      if (data.size() != 2) return nack(NR_FORMAT_ERROR);
      const std::uint16_t code = be16(data);
      auto it = nack_descriptions.find(code);
      if (code < 0x8000 || it == nack_descriptions.end()) return nack(NR_DATA_OUT_OF_RANGE);
      return coded_text(code, it->second);
    }
    case ids::kPackedPidSub:
      if (!packed_pids) return fallback();
      return get_packed_sub(data);
    case ids::kPackedPidIndex:
      if (!packed_pids) return fallback();
      return get_packed_index(data);
    case ids::kEnumLabel: {
      const bool any = std::any_of(params.begin(), params.end(),
                                   [](const SimParam& sp) { return !sp.labels.empty(); });
      if (!any) return fallback();
      if (data.size() != 6) return nack(NR_FORMAT_ERROR);
      const std::uint16_t wanted = be16(data);
      const std::uint32_t index = be32(data, 2);
      const SimParam* sp = is_manufacturer_pid(wanted) ? param(wanted) : nullptr;
      if (!sp || sp->description.data_type.value != 0x12 || sp->labels.empty() ||
          index >= sp->labels.size()) {
        return nack(NR_DATA_OUT_OF_RANGE);
      }
      return codec::config::EnumLabel{wanted, index,
                                      static_cast<std::uint32_t>(sp->labels.size() - 1),
                                      as_text(sp->labels[index])}
          .encode();
    }
    case ids::kDeviceInfo:
      if (!data.empty() && !misbehaviour.breaks(Rule::FormatErrorOnBadPdl)) {
        return nack(NR_FORMAT_ERROR);
      }
      return device_info().encode();
    case ids::kProductDetailIdList:
      if (product_details.empty()) return fallback();
      return codec::product::encode_product_detail_ids(product_details);
    case ids::kDeviceInfoOffstage:
      if (!offstage) return fallback();
      return device_info_offstage(data);
    case ids::kDmxPersonalityId: {
      if (personality_ids.empty()) return fallback();
      auto n = numbered(data, personalities.size());
      if (!n) return Err<NackReason>{n.error()};
      std::pair<std::uint16_t, std::uint16_t> id{0, 0};
      if (auto it = personality_ids.find(*n); it != personality_ids.end()) id = it->second;
      return codec::e1_37_5::PersonalityId{*n, id.first, id.second}.encode();
    }
    case ids::kDmxStartAddress:
      return u16(dmx_start_address);
    case ids::kSlotInfo: {
      if (slots.empty()) return fallback();
      std::vector<codec::slot::SlotInfo> list;
      for (std::size_t i = 0; i < slots.size(); ++i) {
        list.push_back(codec::slot::SlotInfo{static_cast<std::uint16_t>(i), slots[i].slot_type,
                                             slots[i].slot_id});
      }
      return codec::slot::encode_slot_info(list);
    }
    case ids::kSlotDescription: {
      if (slots.empty()) return fallback();
      if (data.size() != 2) return nack(NR_FORMAT_ERROR);
      const std::uint16_t offset = be16(data);
      if (offset >= slots.size()) return nack(NR_DATA_OUT_OF_RANGE);
      return coded_text(offset, slots[offset].label);
    }
    case ids::kDefaultSlotValue: {
      if (slots.empty()) return fallback();
      std::vector<codec::slot::DefaultSlotValue> list;
      for (std::size_t i = 0; i < slots.size(); ++i) {
        list.push_back(
            codec::slot::DefaultSlotValue{static_cast<std::uint16_t>(i), slots[i].default_value});
      }
      return codec::slot::encode_default_slot_values(list);
    }
    case ids::kDmxBlockAddress: {
      if (!block_address) return fallback();
      const BlockLayout b = block_layout();
      return codec::e1_37_1::BlockAddress{
          b.total_footprint, b.back_to_back ? std::optional(b.first_address) : std::nullopt}
          .encode();
    }
    case ids::kDmxFailMode:
      if (!fail_mode) return nack(NR_UNKNOWN_PID);
      return fail_mode->encode();
    case ids::kDmxStartupMode:
      if (!startup_mode) return nack(NR_UNKNOWN_PID);
      return startup_mode->encode();
    case ids::kSensorDefinition:
    case ids::kSensorValue: {
      if (sensors.empty()) return fallback();
      if (data.size() != 1) return nack(NR_FORMAT_ERROR);
      const std::size_t n = data[0];
      if (n >= sensors.size()) return nack(NR_DATA_OUT_OF_RANGE);
      if (pid == ids::kSensorDefinition) return sensors[n].definition.encode();
      read_sensor(n);
      const SimSensor& s = sensors[n];
      return codec::sensor::SensorValue{static_cast<std::uint8_t>(n), s.value, s.lowest, s.highest,
                                        s.recorded}
          .encode();
    }
    case ids::kSensorTypeCustom:
      if (custom_sensor_types.empty()) return fallback();
      return custom_define(custom_sensor_types, data);
    case ids::kSensorUnitCustom:
      if (custom_sensor_units.empty()) return fallback();
      return custom_define(custom_sensor_units, data);
    case ids::kDimmerInfo: {
      if (!dimmer) return nack(NR_UNKNOWN_PID);
      codec::e1_37_1::DimmerInfo d = dimmer->info;
      d.curve_count = static_cast<std::uint8_t>(std::min<std::size_t>(dimmer->curves.size(), 255));
      if (!dimmer->minimum_level) {
        d.min_lower = 0;
        d.min_upper = 0;
        d.split_levels = false;
      }
      if (!dimmer->maximum_level) {
        d.max_lower = 0xFFFF;
        d.max_upper = 0xFFFF;
      }
      return d.encode();
    }
    case ids::kMinimumLevel:
      if (!dimmer || !dimmer->minimum_level) return nack(NR_UNKNOWN_PID);
      return dimmer->minimum_level->encode();
    case ids::kMaximumLevel:
      if (!dimmer || !dimmer->maximum_level) return nack(NR_UNKNOWN_PID);
      return u16(*dimmer->maximum_level);
    case ids::kLockPin:
      if (!lock) return nack(NR_UNKNOWN_PID);
      if (!lock->pin_readable) return nack(NR_UNSUPPORTED_COMMAND_CLASS);
      return u16(lock->pin);
    case ids::kListTags:
      if (!tags) return nack(NR_UNKNOWN_PID);
      return codec::e1_37_5::encode_tags(std::span<const std::string>(*tags));
    case ids::kCheckTag: {
      if (!tags) return nack(NR_UNKNOWN_PID);
      const std::string tag = core::utf8::to_valid(data);
      return u8(std::find(tags->begin(), tags->end(), tag) != tags->end() ? 1 : 0);
    }
    case ids::kIdentifyDevice:
      return codec::encode_identify(identify);
    case ids::kPerformSelftest:
      if (self_test_descriptions.empty()) return fallback();
      return u8(running_self_test);
    case ids::kSelftestEnhanced:
      if (self_tests.empty()) return fallback();
      return selftest_enhanced().encode();
    case ids::kPresetPlayback:
      if (!preset_playback) return nack(NR_UNKNOWN_PID);
      return preset_playback->encode();
    case ids::kPresetInfo:
      if (!preset_info) return nack(NR_UNKNOWN_PID);
      return preset_info->encode();
    case ids::kPresetStatus: {
      if (!preset_info) return fallback();
      if (data.size() != 2) return nack(NR_FORMAT_ERROR);
      auto status = preset_status(be16(data));
      if (!status) return Err<NackReason>{status.error()};
      return status->encode();
    }
    case ids::kIdentifyTimeout:
      if (!identify_timeout) return nack(NR_UNKNOWN_PID);
      return u16(*identify_timeout);
    default:
      return fallback();
  }
}

Result<codec::e1_37_1::PresetStatus, NackReason> SimDevice::preset_status(
    std::uint16_t scene) const {
  if (!preset_info) return nack(NR_UNKNOWN_PID);
  if (scene == 0 || scene == 0xFFFF || scene > preset_info->max_scene) {
    return nack(NR_DATA_OUT_OF_RANGE);
  }
  codec::e1_37_1::PresetStatus out{};
  out.scene = scene;
  if (auto it = presets.find(scene); it != presets.end()) {
    out.programmed = read_only_scenes.count(scene) ? 2 : 1;
    if (it->second.timing) {
      out.timing = *it->second.timing;
    }
  }
  return out;
}

codec::config::SelfTestEnhanced SimDevice::selftest_enhanced() const {
  codec::config::SelfTestEnhanced out{};
  out.result_label_pid = self_test_result_pid;
  for (std::size_t i = 0; i < self_tests.size() && i < 254; ++i) {
    const auto number = static_cast<std::uint8_t>(i + 1);
    const bool running = running_self_test == number || running_self_test == 0xFF;
    out.entries.push_back(
        codec::config::SelfTestEntry{number, running ? std::uint8_t{3} : self_tests[i].status,
                                     self_tests[i].flags, self_tests[i].result_code});
  }
  out.entries.push_back(codec::config::SelfTestEntry{0xFF, 0, 0, 0});
  return out;
}

}  // namespace veltrix::rdm::sim
