#pragma once
// SubDevice: the controller's typed reads of one unit or one of its
// sub-devices. Each read is one GET through the request engine (retries of
// deferrals, overflow reassembly, deadlines and cancellation are the
// engine's), whose reply data is decoded into a record or a number.
//
// A failure of the request engine comes back unchanged (a NACK stays a NACK);
// data the decoder refuses becomes RdmError::bad_data naming the unit and the
// PID (not the sub-device); a reply that decodes but answers another question
// (personality, PID or index) becomes RdmError::mismatch. Nothing is retried.
//
// The view borrows the controller and owns nothing; copy it freely, but use
// it only while the controller is alive and not used by anyone else.
//
//   SubDevice root(controller, unit);              // sub-device 0
//   auto info = root.device_info();                // Result<DeviceInfo, RdmError>
//   auto [value, late] = root.patiently([](const SubDevice& d) { return d.sensor_value(1); });

#include <chrono>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/patience_scope.hpp"
#include "veltrix/rdm/pid/comms/comms_status.hpp"
#include "veltrix/rdm/pid/config/counter.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/config/preset.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/block_address.hpp"
#include "veltrix/rdm/pid/e1_37_1/dimmer_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/lock_state.hpp"
#include "veltrix/rdm/pid/e1_37_1/minimum_level.hpp"
#include "veltrix/rdm/pid/e1_37_1/no_signal_mode.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_status.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting_description.hpp"
#include "veltrix/rdm/pid/e1_37_5/comms_status_nsc.hpp"
#include "veltrix/rdm/pid/e1_37_5/personality_id.hpp"
#include "veltrix/rdm/pid/packed/packed_list.hpp"
#include "veltrix/rdm/pid/param_error.hpp"
#include "veltrix/rdm/pid/proxy/proxied_devices.hpp"
#include "veltrix/rdm/pid/sensor/sensor_definition.hpp"
#include "veltrix/rdm/pid/sensor/sensor_value.hpp"
#include "veltrix/rdm/pid/status/status_message.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"
#include "veltrix/rdm/rdm_error.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::rdm {

class SubDevice {
 public:
  template <class T>
  using Read = Result<T, RdmError>;
  // Turns a reply's parameter data into T, or says why it cannot.
  template <class T>
  using Decoder = Result<T, pid::ParamError> (*)(ByteView);

  // The patience of a read made `patiently`.
  static constexpr Duration kPatience = std::chrono::seconds(1);

  SubDevice(Controller& controller, const Uid& uid, std::uint16_t sub_device = 0)
      : controller_(&controller), uid_(uid), sub_device_(sub_device) {}

  Controller& controller() const { return *controller_; }
  const Uid& uid() const { return uid_; }
  // 0 is the root device.
  std::uint16_t sub_device() const { return sub_device_; }

  // The generic read: one GET of `pid` with `request` as parameter data, the
  // reply required to carry the same PID; its data (empty for an ACK without
  // any) goes to `decode`.
  template <class T>
  Read<T> get_decoded(std::uint16_t pid, ByteView request, Decoder<T> decode) const {
    auto data = get_data(pid, request);
    if (!data) return std::move(data).error();
    auto decoded = decode(*data);
    if (!decoded) return RdmError::bad_data(uid_, pid, std::move(decoded).error());
    return std::move(decoded).value();
  }

  // Runs `read(*this)` with the controller's patience set to one second, so
  // that a reply after the usual window still counts. Returns the read's
  // result unchanged and whether any reply during it came late. Afterwards
  // the patience is what it was, and the controller's answered-late flag is
  // up if it was up before or went up during the read (also when the read
  // throws).
  template <class F>
  auto patiently(F&& read) const -> std::pair<std::invoke_result_t<F&, const SubDevice&>, bool> {
    PatienceScope scope(*controller_, kPatience);
    auto result = read(*this);
    return {std::move(result), scope.late()};
  }

  // --- the reads, one per parameter (exact lengths where the parameter has one)
  Read<pid::DeviceInfo> device_info() const;                      // 0x0060
  Read<std::vector<std::uint16_t>> supported_parameters() const;  // 0x0050
  Read<pid::config::ParameterDescription> parameter_description(  // 0x0051
      std::uint16_t described_pid) const;
  // DEVICE_MODEL_DESCRIPTION, MANUFACTURER_LABEL, DEVICE_LABEL or
  // SOFTWARE_VERSION_LABEL: at most 32 bytes of device text.
  Read<pid::text::Text> label(std::uint16_t pid) const;
  Read<pid::text::Text> status_id_description(std::uint16_t status_id) const;  // 0x0031
  Read<std::vector<std::uint16_t>> product_detail_ids() const;                 // 0x0070
  Read<std::vector<Uid>> proxied_devices() const;                              // 0x0010
  Read<pid::proxy::ProxiedDeviceCount> proxied_device_count() const;           // 0x0011
  Read<pid::comms::CommsStatus> comms_status() const;                          // 0x0015
  Read<pid::e1_37_5::CommsStatusNsc> comms_status_nsc() const;                 // 0x0017
  Read<std::vector<pid::status::StatusMessage>> status_messages(               // 0x0030
      std::uint8_t status_type) const;
  Read<std::vector<std::uint8_t>> sensor_subscriptions() const;  // 0x0034
  // The flag byte as it came (see pid::config::ControllerFlags).
  Read<std::uint8_t> controller_flag_support() const;                 // 0x0056
  Read<pid::config::PersonalityDescription> personality_description(  // 0x00E1
      std::uint8_t personality) const;
  Read<pid::e1_37_5::PersonalityId> personality_id(std::uint8_t personality) const;  // 0x00E2
  Read<std::uint16_t> dmx_start_address() const;                                     // 0x00F0
  // MANUFACTURER_URL, PRODUCT_URL, FIRMWARE_URL or METADATA_JSON_URL.
  Read<pid::text::Text> url(std::uint16_t pid) const;
  Read<pid::e1_37_1::BlockAddress> block_address() const;  // 0x0140
  // DMX_FAIL_MODE or DMX_STARTUP_MODE.
  Read<pid::e1_37_1::NoSignalMode> no_signal_mode(std::uint16_t pid) const;
  Read<pid::sensor::SensorDefinition> sensor_definition(std::uint8_t sensor) const;  // 0x0200
  Read<pid::sensor::SensorValue> sensor_value(std::uint8_t sensor) const;            // 0x0201
  Read<pid::e1_37_1::DimmerInfo> dimmer_info() const;                                // 0x0340
  Read<pid::e1_37_1::MinimumLevel> minimum_level() const;                            // 0x0341
  Read<std::uint16_t> maximum_level() const;                                         // 0x0342
  // CURVE, OUTPUT_RESPONSE_TIME or MODULATION_FREQUENCY.
  Read<pid::e1_37_1::Setting> setting(std::uint16_t pid) const;
  // CURVE_DESCRIPTION, OUTPUT_RESPONSE_TIME_DESCRIPTION or LOCK_STATE_DESCRIPTION.
  Read<pid::e1_37_1::SettingDescription> setting_description(std::uint16_t pid,
                                                             std::uint8_t setting) const;
  Read<pid::e1_37_1::ModulationFrequencyDescription> modulation_frequency_description(  // 0x0348
      std::uint8_t setting) const;
  // DEVICE_HOURS, LAMP_HOURS, LAMP_STRIKES or DEVICE_POWER_CYCLES.
  Read<std::uint32_t> counter(pid::config::Counter counter) const;
  Read<std::uint8_t> lamp_state() const;  // 0x0403
  Read<std::uint8_t> burn_in() const;     // 0x0440
  // PAN_INVERT, TILT_INVERT and PAN_TILT_SWAP take 0 or 1 only.
  Read<bool> pan_invert() const;                     // 0x0600
  Read<bool> tilt_invert() const;                    // 0x0601
  Read<bool> pan_tilt_swap() const;                  // 0x0602
  Read<pid::e1_37_1::LockState> lock_state() const;  // 0x0641
  Read<bool> identify_device() const;                // 0x1000, 0 or 1 only
  Read<std::uint8_t> power_state() const;            // 0x1010
  Read<pid::config::SelfTestDescription> self_test_description(std::uint8_t test) const;  // 0x1021
  Read<pid::config::PresetPlayback> preset_playback() const;                              // 0x1031
  Read<std::uint8_t> identify_mode() const;                                               // 0x1040
  Read<pid::e1_37_1::PresetInfo> preset_info() const;                                     // 0x1041
  Read<std::uint8_t> preset_mergemode() const;                                            // 0x1043
  // Any nonzero byte is true.
  Read<bool> power_on_self_test() const;         // 0x1044
  Read<std::uint16_t> identify_timeout() const;  // 0x1050
  Read<bool> power_off_ready() const;            // 0x1051, 0 or 1 only
  // PACKED_PID_INDEX of `pid` for `count` indices from `first`; the list must
  // carry the PID asked (its indices are not compared with the range).
  Read<pid::packed::PackedIndexList> packed_pid_index(std::uint16_t pid, std::uint16_t first,
                                                      std::uint16_t count) const;

 private:
  // One GET whose reply must carry `pid`; its parameter data.
  Read<Bytes> get_data(std::uint16_t pid, ByteView request) const;

  Controller* controller_;
  Uid uid_;
  std::uint16_t sub_device_;
};

}  // namespace veltrix::rdm
