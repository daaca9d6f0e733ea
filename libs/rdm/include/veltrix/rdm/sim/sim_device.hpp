#pragma once
// SimDevice: one simulated RDM responder. A plain record holding what the unit
// answers with, what its answers change, and how the line makes it misbehave.
// Built by chaining builders that take the unit by value:
//
//   SimDevice unit = SimDevice(0x42, 0x7FF1).with_packed_pids().with_lock({"Front panel"});
//   std::optional<RdmPacket> reply = unit.respond(request, now);
//
// Every optional feature is off until its field holds a value (an optional
// that is set, a non-empty list or map, a flag that is on); a unit answers for
// a feature it lacks as a device that does not implement the parameter.
// A sub-device is a SimDevice held in its root's `subdevices` map.
//
// A unit holds no lock: it is owned by one line and used by one caller at a
// time. Copying a unit copies everything, sub-devices included.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/rdm/clock.hpp"
#include "veltrix/rdm/dmx.hpp"
#include "veltrix/rdm/nack_reason.hpp"
#include "veltrix/rdm/packet.hpp"
#include "veltrix/rdm/pid/comms/comms_status.hpp"
#include "veltrix/rdm/pid/config/descriptions.hpp"
#include "veltrix/rdm/pid/config/preset.hpp"
#include "veltrix/rdm/pid/config/self_test_enhanced.hpp"
#include "veltrix/rdm/pid/device_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/no_signal_mode.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_info.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_status.hpp"
#include "veltrix/rdm/pid/e1_37_5/comms_status_nsc.hpp"
#include "veltrix/rdm/pid/packed/supported_parameters.hpp"
#include "veltrix/rdm/pid/status/status_message.hpp"
#include "veltrix/rdm/sim/misbehaviour.hpp"
#include "veltrix/rdm/sim/sim_parts.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::rdm::sim {

// The answer of a GET or SET handler: parameter data, or a NACK.
using Answer = Result<Bytes, NackReason>;
// Success of an operation without data, or a NACK.
using Done = Result<Unit, NackReason>;

// Leave times and the present moment are instants of the monotonic clock
// (the controller's Clock gives them).
using SimClock = std::chrono::steady_clock;
static_assert(std::is_same_v<SimClock::time_point, Instant>);

// The built-in PIN of every simulated lock.
inline constexpr std::uint16_t kSimPin = 1234;
// Default size of one ACK_OVERFLOW part.
inline constexpr std::size_t kOverflowPart = 231;

// One part of an answer split with ACK_OVERFLOW.
struct OverflowPart {
  Bytes data;
  bool more = false;  // further parts remain: reply ACK_OVERFLOW
};

// What DMX_BLOCK_ADDRESS reports of the sub-devices.
struct BlockLayout {
  bool back_to_back = false;
  std::uint16_t first_address = 0xFFFF;
  std::uint16_t total_footprint = 0;
};

class SimDevice {
 public:
  // A unit with the defaults: "Sim Fixture" by "Veltrix", software "1.0.0",
  // footprint 1 at address 1, personality 1 of 1, nothing optional.
  SimDevice(std::uint32_t device_number, std::uint16_t manufacturer);

  // ---- The bench fixtures (fixtures.cpp): a fresh unit at every call ----
  // "dimmer": a four-channel dimmer, 7FF1:{device_number}.
  static SimDevice sim_dimmer(std::uint32_t device_number);
  // "aura": a moving head of an outside maker, 4D50:{device_number}.
  static SimDevice mac_aura(std::uint32_t device_number);
  // "rack": a dimmer rack whose six channels are sub-devices, 7FF1:{device_number}.
  static SimDevice sim_rack(std::uint32_t device_number);

  // ---- Identity, texts and DEVICE_INFO ----
  Uid uid;
  std::string model_description = "Sim Fixture";
  std::string manufacturer_label = "Veltrix";
  std::string device_label;
  std::string software_version_label = "1.0.0";
  pid::DeviceInfo
      info{};  // template; the answer overrides address, sensors, personality, footprint
  std::uint16_t dmx_start_address = 1;  // 0xFFFF for a unit without footprint
  std::uint8_t personality = 1;         // 1-based
  std::vector<pid::config::PersonalityDescription>
      personalities;  // entry k describes personality k + 1
  std::map<std::uint8_t, std::pair<std::uint16_t, std::uint16_t>> personality_ids;
  // A status condition that holds while that personality is current.
  std::map<std::uint8_t, pid::status::StatusMessage> personality_status;
  std::optional<std::uint16_t> stuck_footprint;
  std::vector<SimSlot> slots;
  std::vector<std::uint16_t> product_details;
  std::optional<std::string> serial_number;
  std::optional<std::string> manufacturer_url;
  std::optional<std::string> product_url;
  std::optional<std::string> firmware_url;
  std::optional<std::string> metadata_url;
  std::optional<std::vector<std::string>> tags;  // present and empty = no tags yet
  std::optional<std::uint32_t> unit_number;

  // ---- Sensors, status and queues ----
  std::vector<SimSensor> sensors;
  std::map<std::uint8_t, std::string> custom_sensor_types;
  std::map<std::uint8_t, std::string> custom_sensor_units;
  std::optional<std::vector<std::uint8_t>> sensor_subscriptions;
  std::vector<pid::status::StatusMessage> status_messages;  // oldest first
  std::map<std::uint16_t, std::string> status_descriptions;
  std::optional<std::uint8_t> status_threshold;  // a status type; 0 = report nothing
  std::vector<QueuedMessage> queued;             // first in, first out
  std::map<std::uint16_t, std::string> nack_descriptions;
  std::map<std::uint16_t, NackReason> get_nacks;  // every GET of the PID answers this NACK
  std::optional<std::vector<Uid>> proxied_devices;
  bool proxied_changed = false;
  std::map<std::uint16_t, SimDevice> subdevices;  // by number, 1 to 65520

  // ---- Manufacturer parameters and self-tests ----
  std::vector<SimParam> params;  // looked up by PID, first match
  std::vector<std::string> self_test_descriptions;
  std::vector<SimSelfTest> self_tests;
  std::uint16_t self_test_result_pid = 0;
  std::uint8_t running_self_test = 0;

  // ---- Optional standard settings ----
  std::optional<std::uint32_t> device_hours;
  std::optional<std::uint32_t> lamp_hours;
  std::optional<std::uint32_t> lamp_strikes;
  std::optional<std::uint32_t> power_cycles;
  bool counters_read_only = false;
  std::optional<std::uint8_t> lamp_state;
  std::optional<std::uint8_t> lamp_on_mode;
  std::optional<std::uint8_t> power_state;
  std::optional<std::uint8_t> controller_flags;
  std::optional<std::uint8_t> shipping_lock;
  std::optional<std::uint8_t> burn_in;
  std::optional<std::uint8_t> identify_mode;
  std::optional<std::uint8_t> preset_merge_mode;
  std::optional<std::uint16_t> identify_timeout;
  std::optional<bool> pan_invert;
  std::optional<bool> tilt_invert;
  std::optional<bool> pan_tilt_swap;
  std::optional<bool> power_off_ready;
  std::optional<bool> power_on_self_test;
  std::optional<pid::comms::CommsStatus> comms_status;
  std::optional<pid::e1_37_5::CommsStatusNsc> comms_status_nsc;
  std::optional<pid::e1_37_1::PresetInfo> preset_info;
  std::map<std::uint16_t, pid::config::CapturePreset> presets;
  std::set<std::uint16_t> read_only_scenes;
  std::optional<pid::config::PresetPlayback> preset_playback;
  std::optional<pid::e1_37_1::NoSignalMode> fail_mode;
  std::optional<pid::e1_37_1::NoSignalMode> startup_mode;
  std::optional<SimLock> lock;
  std::optional<SimDimmer> dimmer;
  bool test_data = false;
  bool offstage = false;
  bool block_address = false;
  bool packed_pids = false;

  // ---- Live state the answers change ----
  bool identify = false;
  bool muted = false;
  std::uint8_t output_level = 0;
  std::vector<std::uint8_t> resets;  // 0 warm, 1 cold, in order
  std::optional<std::size_t> overflow_part;
  std::map<std::uint16_t, std::size_t> overflow_cursors;
  // The STATUS_MESSAGES answer while its ACK_OVERFLOW parts are being sent:
  // the messages it holds have left the list, so later parts come from here.
  Bytes status_answer_in_parts;
  std::map<std::uint16_t, SimAckTimer> ack_timers;

  // ---- Line behaviour ----
  Misbehaviour misbehaviour;
  std::vector<std::uint16_t> silent_pids;
  std::vector<std::uint16_t> unanswered_set_pids;
  std::optional<Instant> leaves_at;  // from this moment on the unit answers nothing
  std::optional<LateReplies> late;
  std::optional<LostRequests> lose;
  std::optional<std::uint64_t> jitter;
  std::optional<Uid> binding_uid;
  bool boot_loader = false;
  bool proxied = false;

  // ---- Builders (each takes the unit by value and gives it back; on a named
  // unit: std::move(unit).with_tags(...)) ----
  SimDevice with_packed_pids() &&;
  // The fan stops and the unit overheats; no unit when it has no fan sensor.
  std::optional<SimDevice> with_stalled_fan() &&;
  // `number` must be 1 to 65520 (anything else is a programming error).
  SimDevice with_sub_device_at(std::uint16_t number, SimDevice sub) &&;
  SimDevice with_factory_preset(std::uint16_t scene,
                                std::optional<pid::config::PresetTiming> timing) &&;
  SimDevice with_personality_ids(
      const std::vector<std::pair<std::uint16_t, std::uint16_t>>& ids) &&;
  // The same model as the n-th unit fresh from the factory (n = 2 for the second).
  SimDevice as_unit_off_the_truck(std::uint32_t n) &&;
  SimDevice with_nack_description(std::uint16_t code, std::string text) &&;
  SimDevice with_status_description(std::uint16_t id, std::string text) &&;
  SimDevice with_template_firmware() &&;
  SimDevice with_lock(std::vector<std::string> states) &&;
  SimDevice with_tags(std::vector<std::string> tags) &&;
  SimDevice with_urls(std::optional<std::string> manufacturer, std::optional<std::string> product,
                      std::optional<std::string> firmware) &&;

  // Moves sub-device `number`'s status messages at or above its report
  // threshold to this unit's list (the sub-device's list is emptied).
  void lift_sub_device_status(std::uint16_t number);

  // ---- Answering ----
  // The reply to one request, or nothing (silence). Runs on the root record.
  std::optional<RdmPacket> respond(const RdmPacket& request, Instant now);
  std::optional<RdmPacket> respond(const RdmPacket& request) {
    return respond(request, SimClock::now());
  }
  // A GET or SET on this record (root or sub-device).
  Answer get(std::uint16_t pid, std::span<const std::uint8_t> data);
  Answer set(std::uint16_t pid, std::span<const std::uint8_t> data);

  // The estimated time when a GET of `pid` is to be deferred; steps the timer.
  static std::optional<std::uint16_t> take_ack_timer(std::map<std::uint16_t, SimAckTimer>& timers,
                                                     std::uint16_t pid);
  // The answer to GET QUEUED_MESSAGE for the requested status type.
  QueuedMessage take_queued(std::uint8_t status_type);
  // The next ACK_OVERFLOW part of `complete`, the whole answer to `pid`.
  OverflowPart take_overflow_part(std::uint16_t pid, const Bytes& complete);

  pid::DeviceInfo device_info() const;
  std::vector<std::uint16_t> supported_parameters() const;
  std::vector<pid::packed::SupportedParameter> supported_parameters_enhanced() const;
  Result<pid::e1_37_1::PresetStatus, NackReason> preset_status(std::uint16_t scene) const;
  pid::config::SelfTestEnhanced selftest_enhanced() const;

  // ---- Sub-devices and packed requests ----
  Done set_all_sub_devices(std::uint16_t pid, std::span<const std::uint8_t> data);
  BlockLayout block_layout() const;
  Answer device_info_offstage(std::span<const std::uint8_t> data) const;
  // The packing class of `pid` (0 none, 1 one byte, 2 two bytes), or
  // NR_PACKING_NOT_SUPPORTED.
  Result<std::uint8_t, NackReason> packable(std::uint16_t pid) const;
  Answer get_packed_sub(std::span<const std::uint8_t> data);
  Done set_packed_sub(std::span<const std::uint8_t> data);
  Answer get_packed_index(std::span<const std::uint8_t> data);
  Done set_packed_index(std::span<const std::uint8_t> data);

  // ---- Live readings ----
  void update_sensor(std::size_t index, std::int16_t value);
  void respond_to_output(std::size_t index);
  void reassert_sensor_status();
  // The levels the unit receives (slots 1 to 512), or that DMX has stopped.
  void receive_dmx(const DmxFrame& frame);
  void receive_no_signal();

  // Footprint of the current personality, else the template's.
  std::uint16_t footprint() const;
  // The custom parameter with that PID, first match.
  const SimParam* param(std::uint16_t pid) const;
  SimParam* param(std::uint16_t pid);

 private:
  Answer custom_get(std::uint16_t pid) const;
  Answer custom_set(std::uint16_t pid, std::span<const std::uint8_t> data);
  Answer get_table(std::uint16_t pid, std::span<const std::uint8_t> data);
  Answer set_table(std::uint16_t pid, std::span<const std::uint8_t> data);
  Answer get_status_messages(std::span<const std::uint8_t> data);
  Done set_personality(std::uint8_t next);
  Done set_subscriptions(std::span<const std::uint8_t> data);
  Done set_block_address(std::span<const std::uint8_t> data);
  void read_sensor(std::size_t index);
  void reset(bool cold);
  bool lock_engaged() const { return lock && lock->state != 0; }
};

}  // namespace veltrix::rdm::sim
