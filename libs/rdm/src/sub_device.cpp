/*
 * Reads parameters of one device or sub-device over RDM and returns them as typed values. Nearly
 * every read names a PID, builds the request bytes and hands both to get_decoded() with a decoder
 * for the reply; get_data() is the raw path, which passes the stored UID and sub-device number to
 * the controller. Small decoders at the top cover replies that are plain numbers or switches and
 * insist on an exact length. Reads whose reply repeats what was asked for may compare it with the
 * request and report a mismatch. The Controller methods at the end go through a temporary
 * SubDevice, so they share the same path.
 */
#include "veltrix/rdm/sub_device.hpp"

#include "pid/byte_io.hpp"
#include "veltrix/rdm/pid/config/supported_parameters.hpp"
#include "veltrix/rdm/pid/e1_37_5/device_strings.hpp"
#include "veltrix/rdm/pid/e1_37_5/power_off_ready.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/on_off.hpp"
#include "veltrix/rdm/pid/packed/packed_request.hpp"
#include "veltrix/rdm/pid/product/product_detail_ids.hpp"
#include "veltrix/rdm/pid/sensor/sensor_subscription.hpp"

namespace veltrix::rdm {

namespace {

using pid::ParamError;
using pid::byte_io::u16_at;
using pid::byte_io::u32_at;

// The plain numbers and switches some parameters carry, each of an exact size.
Result<std::uint8_t, ParamError> decode_u8(ByteView data) {
  // The length test comes before data[0] is touched, so an empty reply becomes wrong_length(1, 0)
  // instead of a read past the end. Longer replies are refused too, not cut short.
  if (data.size() != 1) return ParamError::wrong_length(1, data.size());
  return data[0];
}

Result<std::uint16_t, ParamError> decode_u16(ByteView data) {
  // Two bytes, high byte first: 01 2C decodes to 300. A one-byte reply is an error and is not
  // widened.
  if (data.size() != 2) return ParamError::wrong_length(2, data.size());
  return u16_at(data, 0);
}

Result<std::uint32_t, ParamError> decode_u32(ByteView data) {
  // Four bytes, high byte first: 00 01 86 A0 decodes to 100000.
  if (data.size() != 4) return ParamError::wrong_length(4, data.size());
  return u32_at(data, 0);
}

// 0 is false, 1 is true, any other byte is refused.
Result<bool, ParamError> decode_strict_bool(ByteView data) {
  if (data.size() != 1) return ParamError::wrong_length(1, data.size());
  // A byte of 2 is reported as bad_value(2), so a caller can tell a malformed switch from one that
  // is on.
  if (data[0] > 1) return ParamError::bad_value(data[0]);
  return data[0] == 1;
}

// 0 is false, anything else true.
Result<bool, ParamError> decode_any_bool(ByteView data) {
  if (data.size() != 1) return ParamError::wrong_length(1, data.size());
  // The value is lenient but the length is not: 0xFF is true, while an empty or two-byte reply is
  // still an error.
  return data[0] != 0;
}

// The reply is a 16-bit count followed by a flag byte that must be 0 or 1. 00 05 01 gives a count
// of 5 with the flag set; 00 05 02 is refused.
Result<pid::proxy::ProxiedDeviceCount, ParamError> decode_proxied_device_count(ByteView data) {
  if (data.size() != 3) return ParamError::wrong_length(3, data.size());
  if (data[2] > 1) return ParamError::bad_value(data[2]);
  return pid::proxy::ProxiedDeviceCount{u16_at(data, 0), data[2]};
}

Result<pid::text::Text, ParamError> decode_url(ByteView data) {
  // The qualified name is needed: a bare decode_url would find this function itself and recurse
  // without end.
  return pid::e1_37_5::decode_url(data);
}

Bytes u8_request(std::uint8_t value) {
  return Bytes{value};
}

// put_u16 appends, so the buffer has to start empty for the request to be exactly two bytes.
// 0x0080 is sent as 00 80.
Bytes u16_request(std::uint16_t value) {
  Bytes out;
  pid::byte_io::put_u16(out, value);
  return out;
}

}  // namespace

// The reply comes back undecoded and with no length check, so a caller has to test its size before
// indexing into it, as personality_id() does.
SubDevice::Read<Bytes> SubDevice::get_data(std::uint16_t pid, ByteView request) const {
  return controller_->get_sub(uid_, sub_device_, pid, request);
}

// --- E1.20 identity and lists

SubDevice::Read<pid::DeviceInfo> SubDevice::device_info() const {
  return get_decoded<pid::DeviceInfo>(pid::kDeviceInfo, {}, &pid::DeviceInfo::decode);
}

SubDevice::Read<std::vector<std::uint16_t>> SubDevice::supported_parameters() const {
  return get_decoded<std::vector<std::uint16_t>>(pid::kSupportedParameters, {},
                                                 &pid::config::decode_supported_parameters);
}

SubDevice::Read<pid::config::ParameterDescription> SubDevice::parameter_description(
    std::uint16_t described_pid) const {
  // The PID being asked about travels as the two-byte request data, while the PID of the message
  // itself stays kParameterDescription.
  return get_decoded<pid::config::ParameterDescription>(pid::kParameterDescription,
                                                        u16_request(described_pid),
                                                        &pid::config::ParameterDescription::decode);
}

// Serves any parameter whose reply is plain label text and which needs no request data, such as
// kDeviceLabel or kManufacturerLabel. The caller is responsible for passing such a PID; it is not
// checked here.
SubDevice::Read<pid::text::Text> SubDevice::label(std::uint16_t parameter) const {
  return get_decoded<pid::text::Text>(parameter, {}, &pid::text::decode_label);
}

// Decodes the same text form as label() but cannot go through it, because the status id has to be
// sent as request data.
SubDevice::Read<pid::text::Text> SubDevice::status_id_description(std::uint16_t status_id) const {
  return get_decoded<pid::text::Text>(pid::kStatusIdDescription, u16_request(status_id),
                                      &pid::text::decode_label);
}

SubDevice::Read<std::vector<std::uint16_t>> SubDevice::product_detail_ids() const {
  return get_decoded<std::vector<std::uint16_t>>(pid::kProductDetailIdList, {},
                                                 &pid::product::decode_product_detail_ids);
}

SubDevice::Read<std::vector<Uid>> SubDevice::proxied_devices() const {
  return get_decoded<std::vector<Uid>>(pid::kProxiedDevices, {},
                                       &pid::proxy::decode_proxied_devices);
}

// A separate request from proxied_devices(), so the count and the list can disagree if the proxy's
// devices change between the two calls.
SubDevice::Read<pid::proxy::ProxiedDeviceCount> SubDevice::proxied_device_count() const {
  return get_decoded<pid::proxy::ProxiedDeviceCount>(pid::kProxiedDeviceCount, {},
                                                     &decode_proxied_device_count);
}

SubDevice::Read<pid::comms::CommsStatus> SubDevice::comms_status() const {
  return get_decoded<pid::comms::CommsStatus>(pid::kCommsStatus, {},
                                              &pid::comms::CommsStatus::decode);
}

SubDevice::Read<pid::e1_37_5::CommsStatusNsc> SubDevice::comms_status_nsc() const {
  return get_decoded<pid::e1_37_5::CommsStatusNsc>(pid::kCommsStatusNsc, {},
                                                   &pid::e1_37_5::CommsStatusNsc::decode);
}

SubDevice::Read<std::vector<pid::status::StatusMessage>> SubDevice::status_messages(
    std::uint8_t status_type) const {
  // status_type goes out as given, without a range check. The reply decodes to a list, so one call
  // can return several messages.
  return get_decoded<std::vector<pid::status::StatusMessage>>(
      pid::kStatusMessages, u8_request(status_type), &pid::status::decode_status_messages);
}

SubDevice::Read<std::vector<std::uint8_t>> SubDevice::sensor_subscriptions() const {
  return get_decoded<std::vector<std::uint8_t>>(pid::kQueuedMessageSensorSubscribe, {},
                                                &pid::sensor::decode_sensor_subscription);
}

// The byte is returned as received, with its bits uninterpreted; testing single flags is up to the
// caller.
SubDevice::Read<std::uint8_t> SubDevice::controller_flag_support() const {
  return get_decoded<std::uint8_t>(pid::kControllerFlagSupport, {}, &decode_u8);
}

// --- DMX setup

SubDevice::Read<pid::config::PersonalityDescription> SubDevice::personality_description(
    std::uint8_t personality) const {
  return get_decoded<pid::config::PersonalityDescription>(
      pid::kDmxPersonalityDescription, u8_request(personality),
      &pid::config::PersonalityDescription::decode);
}

SubDevice::Read<pid::e1_37_5::PersonalityId> SubDevice::personality_id(
    std::uint8_t personality) const {
  // Decodes by hand from the raw bytes instead of through get_decoded(), so the transport error,
  // the length and the repeated number are each handled in the steps below.
  auto data =
      get_data(pid::kDmxPersonalityId, pid::e1_37_5::PersonalityId::encode_request(personality));
  // A failed request is passed on with its own error, before the reply is dereferenced.
  if (!data) return std::move(data).error();
  // The fields below index up to byte 4, so the length has to be settled first. ParamError knows
  // nothing of the device, so bad_data adds the UID and the PID.
  if (data->size() != 5)
    return RdmError::bad_data(uid_, pid::kDmxPersonalityId,
                              ParamError::wrong_length(5, data->size()));
  // One byte and two 16-bit words: 02 00 10 00 20 is personality 2 with the values 0x0010 and
  // 0x0020.
  const pid::e1_37_5::PersonalityId id{(*data)[0], u16_at(*data, 1), u16_at(*data, 3)};
  // Keeps the ids of one personality from being taken for those of another: asking for 3 and
  // receiving the bytes of 2 is an error, even though the reply is well formed.
  if (id.personality != personality)
    return RdmError::mismatch(uid_, pid::kDmxPersonalityId,
                              "reply describes a different personality than requested");
  return id;
}

// The word is returned without a range check, so a caller must expect values outside 1 to 512.
SubDevice::Read<std::uint16_t> SubDevice::dmx_start_address() const {
  return get_decoded<std::uint16_t>(pid::kDmxStartAddress, {}, &decode_u16);
}

// Counterpart of label() for the URL parameters, such as kManufacturerUrl and kProductUrl, whose
// replies need the URL decoder.
SubDevice::Read<pid::text::Text> SubDevice::url(std::uint16_t parameter) const {
  return get_decoded<pid::text::Text>(parameter, {}, &decode_url);
}

SubDevice::Read<pid::e1_37_1::BlockAddress> SubDevice::block_address() const {
  return get_decoded<pid::e1_37_1::BlockAddress>(pid::kDmxBlockAddress, {},
                                                 &pid::e1_37_1::BlockAddress::decode);
}

SubDevice::Read<pid::e1_37_1::NoSignalMode> SubDevice::no_signal_mode(
    std::uint16_t parameter) const {
  // The fail mode and startup mode parameters share one record layout, so the caller picks between
  // them by PID.
  return get_decoded<pid::e1_37_1::NoSignalMode>(parameter, {},
                                                 &pid::e1_37_1::NoSignalMode::decode);
}

// --- sensors

SubDevice::Read<pid::sensor::SensorDefinition> SubDevice::sensor_definition(
    std::uint8_t sensor) const {
  return get_decoded<pid::sensor::SensorDefinition>(pid::kSensorDefinition, u8_request(sensor),
                                                    &pid::sensor::SensorDefinition::decode);
}

SubDevice::Read<pid::sensor::SensorValue> SubDevice::sensor_value(std::uint8_t sensor) const {
  return get_decoded<pid::sensor::SensorValue>(pid::kSensorValue, u8_request(sensor),
                                               &pid::sensor::SensorValue::decode);
}

// --- dimmers (E1.37-1)

SubDevice::Read<pid::e1_37_1::DimmerInfo> SubDevice::dimmer_info() const {
  return get_decoded<pid::e1_37_1::DimmerInfo>(pid::kDimmerInfo, {},
                                               &pid::e1_37_1::DimmerInfo::decode);
}

SubDevice::Read<pid::e1_37_1::MinimumLevel> SubDevice::minimum_level() const {
  return get_decoded<pid::e1_37_1::MinimumLevel>(pid::kMinimumLevel, {},
                                                 &pid::e1_37_1::MinimumLevel::decode);
}

// A bare 16-bit level, hence the plain decoder; the minimum level is a record with more than one
// field and has a type of its own.
SubDevice::Read<std::uint16_t> SubDevice::maximum_level() const {
  return get_decoded<std::uint16_t>(pid::kMaximumLevel, {}, &decode_u16);
}

// Shared by parameters with the same reply form, such as kCurve and kOutputResponseTime. The
// caller passes the PID of the setting, not of its description.
SubDevice::Read<pid::e1_37_1::Setting> SubDevice::setting(std::uint16_t parameter) const {
  return get_decoded<pid::e1_37_1::Setting>(parameter, {}, &pid::e1_37_1::Setting::decode);
}

SubDevice::Read<pid::e1_37_1::SettingDescription> SubDevice::setting_description(
    std::uint16_t parameter, std::uint8_t setting) const {
  // Here `parameter` is the description PID, such as kCurveDescription, and `setting` is the
  // number to describe. Modulation frequency has its own method below because its description
  // decodes to a different record.
  return get_decoded<pid::e1_37_1::SettingDescription>(parameter, u8_request(setting),
                                                       &pid::e1_37_1::SettingDescription::decode);
}

SubDevice::Read<pid::e1_37_1::ModulationFrequencyDescription>
SubDevice::modulation_frequency_description(std::uint8_t setting) const {
  return get_decoded<pid::e1_37_1::ModulationFrequencyDescription>(
      pid::kModulationFrequencyDescription, u8_request(setting),
      &pid::e1_37_1::ModulationFrequencyDescription::decode);
}

// --- counters, lamp and movement

SubDevice::Read<std::uint32_t> SubDevice::counter(pid::config::Counter counter) const {
  // Taking a Counter and not a PID limits callers to parameters from that enum, which are all read
  // as 32-bit values.
  return get_decoded<std::uint32_t>(pid::config::pid_of(counter), {}, &decode_u32);
}

SubDevice::Read<std::uint8_t> SubDevice::lamp_state() const {
  return get_decoded<std::uint8_t>(pid::kLampState, {}, &decode_u8);
}

SubDevice::Read<std::uint8_t> SubDevice::burn_in() const {
  return get_decoded<std::uint8_t>(pid::kBurnIn, {}, &decode_u8);
}

// The three movement switches use the strict decoder, so a reply byte other than 0 or 1 is an
// error and not a guess at true.
SubDevice::Read<bool> SubDevice::pan_invert() const {
  return get_decoded<bool>(pid::kPanInvert, {}, &decode_strict_bool);
}

SubDevice::Read<bool> SubDevice::tilt_invert() const {
  return get_decoded<bool>(pid::kTiltInvert, {}, &decode_strict_bool);
}

SubDevice::Read<bool> SubDevice::pan_tilt_swap() const {
  return get_decoded<bool>(pid::kPanTiltSwap, {}, &decode_strict_bool);
}

SubDevice::Read<pid::e1_37_1::LockState> SubDevice::lock_state() const {
  return get_decoded<pid::e1_37_1::LockState>(pid::kLockState, {},
                                              &pid::e1_37_1::LockState::decode);
}

// --- control

SubDevice::Read<bool> SubDevice::identify_device() const {
  return get_decoded<bool>(pid::kIdentifyDevice, {}, &pid::decode_identify);
}

SubDevice::Read<std::uint8_t> SubDevice::power_state() const {
  return get_decoded<std::uint8_t>(pid::kPowerState, {}, &decode_u8);
}

SubDevice::Read<pid::config::SelfTestDescription> SubDevice::self_test_description(
    std::uint8_t test) const {
  // The test number is sent as one byte and the decoded record is returned whole, with the number
  // the device reported beside the text.
  return get_decoded<pid::config::SelfTestDescription>(pid::kSelfTestDescription, u8_request(test),
                                                       &pid::config::SelfTestDescription::decode);
}

SubDevice::Read<pid::config::PresetPlayback> SubDevice::preset_playback() const {
  return get_decoded<pid::config::PresetPlayback>(pid::kPresetPlayback, {},
                                                  &pid::config::PresetPlayback::decode);
}

SubDevice::Read<std::uint8_t> SubDevice::identify_mode() const {
  return get_decoded<std::uint8_t>(pid::kIdentifyMode, {}, &decode_u8);
}

SubDevice::Read<pid::e1_37_1::PresetInfo> SubDevice::preset_info() const {
  return get_decoded<pid::e1_37_1::PresetInfo>(pid::kPresetInfo, {},
                                               &pid::e1_37_1::PresetInfo::decode);
}

SubDevice::Read<std::uint8_t> SubDevice::preset_mergemode() const {
  return get_decoded<std::uint8_t>(pid::kPresetMergemode, {}, &decode_u8);
}

// Unlike the movement switches, any nonzero byte counts as on here, so a reply of 0xFF reads as
// true.
SubDevice::Read<bool> SubDevice::power_on_self_test() const {
  return get_decoded<bool>(pid::kPowerOnSelfTest, {}, &decode_any_bool);
}

SubDevice::Read<std::uint16_t> SubDevice::identify_timeout() const {
  return get_decoded<std::uint16_t>(pid::kIdentifyTimeout, {}, &decode_u16);
}

SubDevice::Read<bool> SubDevice::power_off_ready() const {
  return get_decoded<bool>(pid::kPowerOffReady, {}, &pid::e1_37_5::decode_power_off_ready);
}

// --- packed

SubDevice::Read<pid::packed::PackedIndexList> SubDevice::packed_pid_index(
    std::uint16_t parameter, std::uint16_t first, std::uint16_t count) const {
  // Kept in a named local so that the encoded bytes outlive the call that reads them.
  const Bytes request = pid::packed::PackedIndexRequest{parameter, first, count}.encode();
  auto list = get_decoded<pid::packed::PackedIndexList>(pid::kPackedPidIndex, request,
                                                        &pid::packed::PackedIndexList::decode);
  if (!list) return list;
  // Checked after decoding because the PID is part of the reply data. Only the PID is compared;
  // which indexes came back is for the caller to read from the list.
  if (list->pid != parameter)
    return RdmError::mismatch(uid_, pid::kPackedPidIndex,
                              "reply carries a different PID than requested");
  return list;
}

// --- reads of the root device that the controller makes itself

Result<pid::config::EnumLabel, RdmError> Controller::enum_label(const Uid& uid,
                                                                std::uint16_t parameter,
                                                                std::uint32_t index) {
  // The temporary SubDevice lives to the end of this statement, which is long enough because the
  // result holds the decoded label and not a reference into it.
  auto label = SubDevice(*this, uid)
                   .get_decoded<pid::config::EnumLabel>(
                       pid::kEnumLabel, pid::config::EnumLabel::encode_request(parameter, index),
                       &pid::config::EnumLabel::decode);
  if (!label) return label;
  // The parameter and the index must both match, since a label is meaningful only for that pair.
  // Asking for index 3 and getting the label of index 2 of the same PID is a mismatch.
  if (label->pid != parameter || label->value != index)
    return RdmError::mismatch(uid, pid::kEnumLabel,
                              "reply describes a different PID or index than requested");
  return label;
}

Result<pid::e1_37_1::PresetStatus, RdmError> Controller::preset_status(const Uid& uid,
                                                                       std::uint16_t scene) {
  // The scene number is sent as two bytes, so scene 5 goes out as 00 05.
  return SubDevice(*this, uid)
      .get_decoded<pid::e1_37_1::PresetStatus>(pid::kPresetStatus, u16_request(scene),
                                               &pid::e1_37_1::PresetStatus::decode);
}

}  // namespace veltrix::rdm
