// The parameters a simulated unit lists, and which of them can be packed.

#include <algorithm>

#include "sim/wire.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/sim/sim_device.hpp"

namespace veltrix::rdm::sim {

using namespace wire;

namespace {

// Answered by every unit without being listed in SUPPORTED_PARAMETERS.
constexpr std::uint16_t kAlwaysAnswered[] = {
    ids::kDeviceInfo,           ids::kSupportedParameters,  ids::kSupportedParametersEnhanced,
    ids::kParameterDescription, ids::kSoftwareVersionLabel, ids::kDmxStartAddress,
    ids::kIdentifyDevice,
};

// Standard PIDs a unit accepts a SET for.
constexpr std::uint16_t kSettable[] = {
    ids::kDeviceLabel,
    ids::kDmxStartAddress,
    ids::kDmxPersonality,
    ids::kIdentifyDevice,
    ids::kSubDeviceStatusReportThreshold,
    ids::kCommsStatus,
    ids::kQueuedMessageSensorSubscribe,
    ids::kIdentifyTimeout,
    ids::kTestData,
    ids::kCommsStatusNsc,
    ids::kLampOnMode,
    ids::kPowerState,
    ids::kPresetPlayback,
    ids::kCapturePreset,
    ids::kPanInvert,
    ids::kTiltInvert,
    ids::kPanTiltSwap,
    ids::kPerformSelftest,
    ids::kResetDevice,
    ids::kClearStatusId,
    ids::kRecordSensors,
    ids::kLampState,
    ids::kDeviceHours,
    ids::kLampHours,
    ids::kLampStrikes,
    ids::kDevicePowerCycles,
    ids::kPackedPidSub,
    ids::kPackedPidIndex,
    ids::kShippingLock,
    ids::kDeviceUnitNumber,
    ids::kAddTag,
    ids::kRemoveTag,
    ids::kClearTags,
    ids::kLockState,
    ids::kLockPin,
    ids::kDmxFailMode,
    ids::kDmxStartupMode,
    ids::kBurnIn,
    ids::kIdentifyMode,
    ids::kPowerOnSelfTest,
    ids::kPresetMergemode,
    ids::kDmxBlockAddress,
    ids::kPresetStatus,
    ids::kMinimumLevel,
    ids::kMaximumLevel,
    ids::kCurve,
    ids::kOutputResponseTime,
    ids::kModulationFrequency,
};

// Packing classes: 1 = one-byte argument, 2 = two-byte argument, 3 = not packable.
constexpr std::uint16_t kOneByteArg[] = {
    ids::kDmxPersonalityDescription,
    ids::kDmxPersonalityId,
    ids::kSensorDefinition,
    ids::kSensorValue,
    ids::kSensorTypeCustom,
    ids::kSensorUnitCustom,
    ids::kCurveDescription,
    ids::kOutputResponseTimeDescription,
    ids::kModulationFrequencyDescription,
    ids::kLockStateDescription,
    ids::kSelfTestDescription,
};
// A PID with a two-byte argument has to be entered here, since packing_class() gives 0 for a PID
// found in none of the three tables. The tables share no entries, so the order in which they are
// searched does not affect the result.
constexpr std::uint16_t kTwoByteArg[] = {
    ids::kTestData,     ids::kParameterDescription, ids::kMetadataParameterVersion,
    ids::kMetadataJson, ids::kNackDescription,      ids::kSlotDescription,
};
// Read in two places that have to agree: packing_class() turns membership into class 3, and
// supported_parameters_enhanced() uses it to clear the four packed flags.
constexpr std::uint16_t kNotPackable[] = {
    ids::kQueuedMessage,
    ids::kStatusMessages,
    ids::kEnumLabel,
    ids::kDeviceInfoOffstage,
    ids::kCheckTag,
    ids::kDiscUniqueBranch,
    ids::kDiscMute,
    ids::kDiscUnMute,
    ids::kProxiedDevices,
    ids::kProxiedDeviceCount,
    ids::kCommsStatus,
    ids::kStatusIdDescription,
    ids::kClearStatusId,
    ids::kSubDeviceStatusReportThreshold,
    ids::kQueuedMessageSensorSubscribe,
    ids::kPackedPidSub,
    ids::kPackedPidIndex,
};

// N is deduced from the array, so a table can grow without a count to keep in step. The scan is
// linear and does not need the entries sorted.
template <std::size_t N>
bool in(const std::uint16_t (&list)[N], std::uint16_t pid) {
  return std::find(std::begin(list), std::end(list), pid) != std::end(list);
}

}  // namespace

// For example, kSensorValue gives 1, kTestData gives 2 and kEnumLabel gives 3. A PID in no table,
// such as kDeviceLabel or one from a SimParam, gives 0, which callers take as packable without an
// argument.
std::uint8_t packing_class(std::uint16_t pid) {
  if (in(kOneByteArg, pid)) return 1;
  if (in(kTwoByteArg, pid)) return 2;
  if (in(kNotPackable, pid)) return 3;
  return 0;
}

// The list is rebuilt from the unit's present state on every call, so setting or clearing an
// optional field changes the next answer. It keeps insertion order and may hold duplicates, for
// instance when a SimParam uses the number of a standard PID already added. Callers that need a
// sorted, unique list have to make one, as supported_parameters_enhanced() does.
std::vector<std::uint16_t> SimDevice::supported_parameters() const {
  std::vector<std::uint16_t> out = {
      ids::kDeviceModelDescription,
      ids::kManufacturerLabel,
      ids::kDeviceLabel,
      ids::kStatusMessages,
      ids::kQueuedMessage,
      ids::kDmxStartAddress,
      ids::kResetDevice,
      ids::kClearStatusId,
  };
  // Captures `out` by reference, so the order of the calls below is the order of the list. PIDs
  // that depend on the same piece of state go in one call, which keeps them from being listed
  // apart.
  const auto add = [&](bool when, std::initializer_list<std::uint16_t> list) {
    if (when) out.insert(out.end(), list);
  };
  const auto with_metadata = [](const SimParam& sp) { return sp.metadata.has_value(); };
  const auto with_labels = [](const SimParam& sp) { return !sp.labels.empty(); };

  // For containers the test is non-emptiness, for optionals it is presence. An optional that holds
  // zero therefore still lists its PID: lamp_hours set to 0 adds kLampHours, while an empty
  // sensors adds none of its three PIDs.
  add(!personalities.empty(), {ids::kDmxPersonality, ids::kDmxPersonalityDescription});
  add(!sensors.empty(), {ids::kSensorDefinition, ids::kSensorValue, ids::kRecordSensors});
  add(!slots.empty(), {ids::kSlotInfo, ids::kSlotDescription, ids::kDefaultSlotValue});

  add(device_hours.has_value(), {ids::kDeviceHours});
  add(lamp_hours.has_value(), {ids::kLampHours});
  add(lamp_strikes.has_value(), {ids::kLampStrikes});
  add(power_cycles.has_value(), {ids::kDevicePowerCycles});
  add(lamp_state.has_value(), {ids::kLampState});

  add(!self_test_descriptions.empty(), {ids::kPerformSelftest, ids::kSelfTestDescription});
  add(!self_tests.empty(), {ids::kSelftestEnhanced});

  add(comms_status.has_value(), {ids::kCommsStatus});
  add(proxied_devices.has_value(), {ids::kProxiedDeviceCount, ids::kProxiedDevices});
  add(sensor_subscriptions.has_value(), {ids::kQueuedMessageSensorSubscribe});
  add(controller_flags.has_value(), {ids::kControllerFlagSupport});
  add(!personality_ids.empty(), {ids::kDmxPersonalityId});
  add(identify_timeout.has_value(), {ids::kIdentifyTimeout});
  add(power_off_ready.has_value(), {ids::kPowerOffReady});
  add(test_data, {ids::kTestData});
  add(comms_status_nsc.has_value(), {ids::kCommsStatusNsc});
  add(offstage, {ids::kDeviceInfoOffstage});
  add(!product_details.empty(), {ids::kProductDetailIdList});
  add(!custom_sensor_types.empty(), {ids::kSensorTypeCustom});
  add(!custom_sensor_units.empty(), {ids::kSensorUnitCustom});
  add(!status_descriptions.empty(), {ids::kStatusIdDescription});
  add(!nack_descriptions.empty(), {ids::kNackDescription});
  // any_of makes this one entry however many parameters carry labels; adding it in the loop over
  // params would repeat it.
  add(std::any_of(params.begin(), params.end(), with_labels), {ids::kEnumLabel});
  add(std::any_of(params.begin(), params.end(), with_metadata),
      {ids::kMetadataParameterVersion, ids::kMetadataJson});
  add(status_threshold.has_value(), {ids::kSubDeviceStatusReportThreshold});

  add(tags.has_value(),
      {ids::kListTags, ids::kAddTag, ids::kRemoveTag, ids::kCheckTag, ids::kClearTags});
  add(lamp_on_mode.has_value(), {ids::kLampOnMode});
  add(power_state.has_value(), {ids::kPowerState});
  add(preset_playback.has_value(), {ids::kPresetPlayback, ids::kCapturePreset});
  add(pan_invert.has_value(), {ids::kPanInvert});
  add(tilt_invert.has_value(), {ids::kTiltInvert});
  add(pan_tilt_swap.has_value(), {ids::kPanTiltSwap});
  add(serial_number.has_value(), {ids::kSerialNumber});
  add(manufacturer_url.has_value(), {ids::kManufacturerUrl});
  add(product_url.has_value(), {ids::kProductUrl});
  add(firmware_url.has_value(), {ids::kFirmwareUrl});
  add(metadata_url.has_value(), {ids::kMetadataJsonUrl});
  add(shipping_lock.has_value(), {ids::kShippingLock});
  add(unit_number.has_value(), {ids::kDeviceUnitNumber});
  add(lock.has_value(), {ids::kLockPin, ids::kLockState, ids::kLockStateDescription});
  add(fail_mode.has_value(), {ids::kDmxFailMode});
  add(startup_mode.has_value(), {ids::kDmxStartupMode});
  add(burn_in.has_value(), {ids::kBurnIn});
  add(identify_mode.has_value(), {ids::kIdentifyMode});
  add(power_on_self_test.has_value(), {ids::kPowerOnSelfTest});
  add(preset_merge_mode.has_value(), {ids::kPresetMergemode});
  add(block_address, {ids::kDmxBlockAddress});
  add(preset_info.has_value(), {ids::kPresetInfo, ids::kPresetStatus});

  // The guard has to enclose the calls below, because their arguments dereference `dimmer` before
  // add() gets to test its condition.
  if (dimmer) {
    out.push_back(ids::kDimmerInfo);
    add(dimmer->minimum_level.has_value(), {ids::kMinimumLevel});
    add(dimmer->maximum_level.has_value(), {ids::kMaximumLevel});
    add(!dimmer->curves.empty(), {ids::kCurve, ids::kCurveDescription});
    add(!dimmer->response_times.empty(),
        {ids::kOutputResponseTime, ids::kOutputResponseTimeDescription});
    add(!dimmer->modulation_frequencies.empty(),
        {ids::kModulationFrequency, ids::kModulationFrequencyDescription});
  }

  add(packed_pids, {ids::kPackedPidSub, ids::kPackedPidIndex});
  for (const SimParam& sp : params) out.push_back(sp.pid());

  // Runs last so that a silent PID is removed wherever it came from: the fixed start of the list,
  // a feature or params. Every copy goes. PIDs in kAlwaysAnswered are matched separately by
  // implements() and packable(), so silencing kDmxStartAddress takes it off this list but leaves
  // both of those accepting it.
  std::erase_if(out, [&](std::uint16_t pid) {
    return std::find(silent_pids.begin(), silent_pids.end(), pid) != silent_pids.end();
  });
  return out;
}

bool implements(const SimDevice& unit, std::uint16_t pid) {
  // Has to come before the table lookup: this PID is also in kAlwaysAnswered, which would return
  // true even for a unit with packed_pids off.
  if (pid == ids::kSupportedParametersEnhanced) return unit.packed_pids;  // answered only then
  if (in(kAlwaysAnswered, pid)) return true;
  const std::vector<std::uint16_t> listed = unit.supported_parameters();
  return std::find(listed.begin(), listed.end(), pid) != listed.end();
}

// Merges the always-answered PIDs with the listed ones and works out support flags for each. The
// result is in ascending PID order with one entry per PID, unlike supported_parameters().
std::vector<codec::packed::SupportedParameter> SimDevice::supported_parameters_enhanced() const {
  std::vector<std::uint16_t> all(std::begin(kAlwaysAnswered), std::end(kAlwaysAnswered));
  const std::vector<std::uint16_t> listed = supported_parameters();
  all.insert(all.end(), listed.begin(), listed.end());
  // std::unique drops only adjacent equals, so the sort must come first. There is at least one
  // overlap to remove in the usual case: kDmxStartAddress is in kAlwaysAnswered and in the fixed
  // start of the listed PIDs.
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());

  std::vector<codec::packed::SupportedParameter> out;
  out.reserve(all.size());
  for (std::uint16_t pid : all) {
    codec::packed::PidSupport s{};
    // A parameter the unit defines itself takes its flags from its own description, even if its
    // number is also in the standard tables. Bit 0 of command_class is GET and bit 1 is SET, so
    // 0x01 is read-only and 0x03 allows both.
    if (const SimParam* sp = param(pid)) {
      s.get = (sp->description.command_class & 0x01) != 0;
      s.set = (sp->description.command_class & 0x02) != 0;
      s.metadata = sp->metadata.has_value();
    } else {
      s.get = pid != ids::kAddTag && pid != ids::kRemoveTag && pid != ids::kClearTags;
      s.set = in(kSettable, pid);
    }
    // Packed support can narrow the plain flags but never widen them. kSensorValue, readable and
    // not in kSettable, gets the two packed GET flags and no packed SET flag. kCommsStatus can be
    // read and set, yet gets none of the four because it is in kNotPackable.
    const bool packable = !(in(kNotPackable, pid));
    s.packed_sub_get = s.packed_index_get = packable && s.get;
    s.packed_sub_set = s.packed_index_set = packable && s.set;
    s.non_identical_sub_devices = false;
    out.push_back(codec::packed::SupportedParameter{pid, s});
  }
  return out;
}

// On success the value is the packing class, 0 to 2, which gives the width of the argument; 0 is a
// valid answer and not a failure. Class 3 is refused first, so listing such a PID cannot make it
// packable.
Result<std::uint8_t, NackReason> SimDevice::packable(std::uint16_t pid) const {
  const std::uint8_t cls = packing_class(pid);
  if (cls == 3) return nack(NR_PACKING_NOT_SUPPORTED);
  if (in(kAlwaysAnswered, pid)) return cls;
  // Goes through the full list of the device, so a PID silenced on that device does not count as
  // listed there.
  const auto lists = [pid](const SimDevice& d) {
    const auto l = d.supported_parameters();
    return std::find(l.begin(), l.end(), pid) != l.end();
  };
  if (lists(*this)) return cls;
  // A parameter that only a sub-device lists can still be packed through this unit. The search
  // goes one level down and does not look at the sub-devices of a sub-device.
  for (const auto& [number, sub] : subdevices) {
    if (lists(sub)) return cls;
  }
  // An unlisted PID gets the same reason as a class 3 PID, so the caller cannot tell the two cases
  // apart from the NACK.
  return nack(NR_PACKING_NOT_SUPPORTED);
}

}  // namespace veltrix::rdm::sim
