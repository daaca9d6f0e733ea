/*
 * Puts the data of a queued message in words, given its PID and raw bytes. A device label is
 * decoded on its own path; other PIDs are looked up in a table whose row gives the exact data
 * length and a builder. Builders either read bytes directly or decode a record, and many borrow a
 * message from the readings functions and swap in a queued id. An unlisted PID, a wrong length or
 * a failed decode gives no message.
 */
#include "veltrix/findings/readings/queued.hpp"

#include "veltrix/findings/readings/readings.hpp"
#include "veltrix/rdm/pid/config/preset.hpp"
#include "veltrix/rdm/pid/e1_37_1/block_address.hpp"
#include "veltrix/rdm/pid/e1_37_1/lock_state.hpp"
#include "veltrix/rdm/pid/e1_37_1/minimum_level.hpp"
#include "veltrix/rdm/pid/e1_37_1/no_signal_mode.hpp"
#include "veltrix/rdm/pid/e1_37_1/preset_status.hpp"
#include "veltrix/rdm/pid/e1_37_1/setting.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/sensor/sensor_value.hpp"
#include "veltrix/rdm/pid/text/device_text.hpp"

namespace veltrix::findings::readings {
namespace {

namespace pid = rdm::pid;
using Data = std::span<const std::uint8_t>;
using text::Message;

// The unsigned big-endian number of the first `width` bytes of `data`.
std::uint32_t number(Data data, std::size_t width) {
  // `data` must hold at least `width` bytes, and `width` may be at most 4 or the high bytes are
  // shifted out. Bytes 0x01, 0x02 give 1 * 256 + 2 = 258.
  std::uint32_t n = 0;
  for (std::size_t i = 0; i < width; ++i) n = (n << 8) | data[i];
  return n;
}

// A reading given the queued message's id, every argument kept.
Message renamed(const char* id, const Message& reading) {
  // The argument names come from the reading, so renaming an argument in a readings function also
  // changes what the queued message offers its text.
  return Message(id, reading.args());
}

// The record `T` decodes from `data` (whose length the caller has checked),
// put in words by `say` under `id`.
template <class T, class Say>
std::optional<Message> decoded(const char* id, Data data, Say say) {
  // A right length is not enough: the record may still refuse its contents, and then there is no
  // message.
  auto record = T::decode(data);
  if (!record) return std::nullopt;
  return renamed(id, say(*record));
}

Message on_off(const char* id, Data data) {
  // Any nonzero byte counts as on, not only 1. The first byte is read unchecked, so the row's
  // length must be at least 1.
  return Message(id).arg("on", data[0] != 0);
}

// A numbered choice (curve, response time, modulation frequency): its current index.
std::optional<Message> setting_index(const char* id, Data data) {
  auto setting = pid::e1_37_1::Setting::decode(data);
  if (!setting) return std::nullopt;
  // Only the current index is passed on; the decoded record's other contents are dropped.
  return Message(id).arg("index", setting->current);
}

// `build` runs only after the data's size has matched `length`, so builders index their bytes
// without checks; a length set too small here would let them read past the end. It is a plain
// function pointer, so a row's lambda may capture nothing and must return exactly
// std::optional<Message>. That is why plain messages are wrapped in std::optional.
struct Row {
  std::uint16_t pid;
  std::size_t length;
  std::optional<Message> (*build)(Data);
};

// One row per parameter put in words, with the exact length its data has.
// DEVICE_LABEL, whose length varies, is handled before the table.
const Row kRows[] = {
    {pid::kDmxPersonality, 2,
     [](Data d) {
       // The first byte is the current personality, the second the count.
       return std::optional(
           Message("queued-dmx-personality").arg("current", d[0]).arg("count", d[1]));
     }},
    {pid::kDmxStartAddress, 2,
     [](Data d) {
       return std::optional(Message("queued-dmx-start-address").arg("address", number(d, 2)));
     }},
    {pid::kDmxBlockAddress, 4,
     [](Data d) {
       return decoded<pid::e1_37_1::BlockAddress>("queued-block-address", d, block_address);
     }},
    {pid::kDmxFailMode, 7,
     [](Data d) {
       // Fail mode and startup mode share one record and one wording; only the id tells them
       // apart.
       return decoded<pid::e1_37_1::NoSignalMode>("queued-dmx-fail-mode", d, no_signal);
     }},
    {pid::kDmxStartupMode, 7,
     [](Data d) {
       return decoded<pid::e1_37_1::NoSignalMode>("queued-dmx-startup-mode", d, no_signal);
     }},
    {pid::kSensorValue, 9,
     [](Data d) -> std::optional<Message> {
       auto value = pid::sensor::SensorValue::decode(d);
       if (!value) return std::nullopt;
       // The present value goes out as the raw number, with no unit or scaling applied.
       return Message("queued-sensor-value")
           .arg("number", value->number)
           .arg("raw", value->present);
     }},
    {pid::kMinimumLevel, 5,
     [](Data d) {
       return decoded<pid::e1_37_1::MinimumLevel>(
           "queued-minimum-level", d,
           [](const pid::e1_37_1::MinimumLevel& m) { return level(m.increasing); });
     }},
    {pid::kMaximumLevel, 2,
     [](Data d) {
       // Two bytes make the 16-bit level: 0x80, 0x00 is 32768, which `level` turns into 50
       // percent.
       return std::optional(
           renamed("queued-maximum-level", level(static_cast<std::uint16_t>(number(d, 2)))));
     }},
    {pid::kCurve, 2, [](Data d) { return setting_index("queued-curve", d); }},
    {pid::kOutputResponseTime, 2,
     [](Data d) { return setting_index("queued-output-response-time", d); }},
    {pid::kModulationFrequency, 2,
     [](Data d) { return setting_index("queued-modulation-frequency", d); }},
    {pid::kDeviceHours, 4,
     [](Data d) {
       return std::optional(Message("queued-device-hours").arg("hours", number(d, 4)));
     }},
    {pid::kLampHours, 4,
     [](Data d) { return std::optional(Message("queued-lamp-hours").arg("hours", number(d, 4))); }},
    {pid::kLampStrikes, 4,
     [](Data d) {
       return std::optional(Message("queued-lamp-strikes").arg("strikes", number(d, 4)));
     }},
    {pid::kLampState, 1,
     [](Data d) { return std::optional(renamed("queued-lamp-state", lamp_state(d[0]))); }},
    {pid::kLampOnMode, 1,
     [](Data d) { return std::optional(renamed("queued-lamp-on-mode", lamp_on_mode(d[0]))); }},
    {pid::kDevicePowerCycles, 4,
     [](Data d) {
       return std::optional(Message("queued-power-cycles").arg("cycles", number(d, 4)));
     }},
    {pid::kBurnIn, 1,
     [](Data d) { return std::optional(Message("queued-burn-in").arg("hours", d[0])); }},
    {pid::kDisplayInvert, 1,
     [](Data d) { return std::optional(on_off("queued-display-invert", d)); }},
    {pid::kDisplayLevel, 1,
     [](Data d) { return std::optional(Message("queued-display-level").arg("level", d[0])); }},
    {pid::kPanInvert, 1, [](Data d) { return std::optional(on_off("queued-pan-invert", d)); }},
    {pid::kTiltInvert, 1, [](Data d) { return std::optional(on_off("queued-tilt-invert", d)); }},
    {pid::kPanTiltSwap, 1, [](Data d) { return std::optional(on_off("queued-pan-tilt-swap", d)); }},
    {pid::kLockState, 2,
     [](Data d) {
       // `lock_state` has a second, defaulted parameter, and defaults do not apply when a function
       // is called through a pointer or reference. The lambda makes the one-argument call, so no
       // description is given.
       return decoded<pid::e1_37_1::LockState>(
           "queued-lock-state", d, [](const pid::e1_37_1::LockState& l) { return lock_state(l); });
     }},
    {pid::kShippingLock, 1,
     [](Data d) { return std::optional(renamed("queued-shipping-lock", shipping_lock(d[0]))); }},
    {pid::kDeviceUnitNumber, 4,
     [](Data d) {
       const std::uint32_t n = number(d, 4);
       // Zero means no number is set; "number" is still filled, so the text must look at "set"
       // first.
       return std::optional(Message("queued-unit-number").arg("set", n != 0).arg("number", n));
     }},
    {pid::kIdentifyDevice, 1, [](Data d) { return std::optional(on_off("queued-identify", d)); }},
    {pid::kPowerState, 1,
     [](Data d) { return std::optional(renamed("queued-power-state", power_state(d[0]))); }},
    {pid::kPresetPlayback, 3,
     [](Data d) -> std::optional<Message> {
       auto playback = pid::config::PresetPlayback::decode(d);
       if (!playback) return std::nullopt;
       // `scene_args` adds the mode word and the scene number; the level follows as the raw
       // number, not a percentage.
       return scene_args(Message("queued-preset-playback"), playback->mode.value)
           .arg("level", playback->level);
     }},
    {pid::kIdentifyMode, 1,
     [](Data d) { return std::optional(renamed("queued-identify-mode", identify_mode(d[0]))); }},
    {pid::kPresetStatus, 9,
     [](Data d) -> std::optional<Message> {
       auto status = pid::e1_37_1::PresetStatus::decode(d);
       if (!status) return std::nullopt;
       // The state word and code come from the reading, and the scene is added after the rename.
       return renamed("queued-preset-status", preset_programmed(status->programmed))
           .arg("scene", status->scene);
     }},
    {pid::kPresetMergemode, 1,
     [](Data d) { return std::optional(renamed("queued-preset-merge-mode", merge_mode(d[0]))); }},
    {pid::kPowerOnSelfTest, 1,
     [](Data d) { return std::optional(on_off("queued-power-on-self-test", d)); }},
    {pid::kIdentifyTimeout, 2,
     [](Data d) {
       return std::optional(Message("queued-identify-timeout").arg("seconds", number(d, 2)));
     }},
    {pid::kPowerOffReady, 1,
     [](Data d) { return std::optional(on_off("queued-power-off-ready", d)); }},
};

}  // namespace

std::optional<Message> queued(std::uint16_t pid_number, Data data) {
  // Handled first because a label has no single length to compare with a row.
  if (pid_number == pid::kDeviceLabel) {
    auto label = pid::text::decode_label(data);  // refuses more than 32 bytes
    if (!label) return std::nullopt;
    return Message("queued-device-label").arg("label", std::move(*label).into_display());
  }
  for (const Row& row : kRows) {
    if (row.pid != pid_number) continue;
    // The length must match exactly: extra bytes are refused as well as missing ones, and no other
    // row is tried.
    if (data.size() != row.length) return std::nullopt;
    return row.build(data);
  }
  return std::nullopt;
}

}  // namespace veltrix::findings::readings
