#pragma once
// SettingValue: one writable setting of a unit in the form its SET takes,
// and the fifteen parameters a settings template carries.
//
//   SettingValue v = kinds::Choice{3};                 // CURVE 3
//   fits_pid(rdm::pid::kCurve, v)                      // true
//   json::write(v)                                     // {"kind":"choice","number":3}
//
// Two values are equal when their kinds and every member are equal; that
// decides whether a unit already matches a template and whether a SET took.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "veltrix/rdm/pid/e1_37_1/minimum_level.hpp"
#include "veltrix/rdm/pid/e1_37_1/no_signal_mode.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/transport.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::template_ {

// The parameters a template may carry, in the order a unit is read into one:
// personality first, since the other settings sit under it.
inline constexpr std::array<std::uint16_t, 15> kTemplatePids = {
    rdm::pid::kDmxPersonality,     rdm::pid::kLampOnMode,       rdm::pid::kPanInvert,
    rdm::pid::kTiltInvert,         rdm::pid::kPanTiltSwap,      rdm::pid::kDmxFailMode,
    rdm::pid::kDmxStartupMode,     rdm::pid::kMinimumLevel,     rdm::pid::kMaximumLevel,
    rdm::pid::kCurve,              rdm::pid::kOutputResponseTime, rdm::pid::kModulationFrequency,
    rdm::pid::kIdentifyMode,       rdm::pid::kPowerOnSelfTest,  rdm::pid::kPresetMergemode,
};

// Whether `pid` is one of kTemplatePids.
bool carries(std::uint16_t pid);

// The name of a template setting: the parameter's standard name, "?" for a
// number no standard names.
std::string name(std::uint16_t pid);

// The kinds of value; DMX_FAIL_MODE and DMX_STARTUP_MODE take the
// NoSignalMode record, MINIMUM_LEVEL the MinimumLevel record.
namespace kinds {
struct Personality {  // DMX_PERSONALITY, 1-based
  std::uint8_t number = 0;
  friend bool operator==(const Personality&, const Personality&) = default;
};
struct LampOnMode {  // LAMP_ON_MODE code
  std::uint8_t code = 0;
  friend bool operator==(const LampOnMode&, const LampOnMode&) = default;
};
struct Flag {  // PAN_INVERT, TILT_INVERT, PAN_TILT_SWAP, POWER_ON_SELF_TEST
  bool on = false;
  friend bool operator==(const Flag&, const Flag&) = default;
};
struct Level {  // MAXIMUM_LEVEL, 65535 is full
  std::uint16_t level = 0;
  friend bool operator==(const Level&, const Level&) = default;
};
struct Choice {  // CURVE, OUTPUT_RESPONSE_TIME, MODULATION_FREQUENCY, 1-based
  std::uint8_t number = 0;
  friend bool operator==(const Choice&, const Choice&) = default;
};
struct Code {  // IDENTIFY_MODE, PRESET_MERGEMODE
  std::uint8_t code = 0;
  friend bool operator==(const Code&, const Code&) = default;
};

// Each kind's members, declared as the content of SettingValue's kinds.
const json::Codec& json_codec(const Personality*);
const json::Codec& json_codec(const LampOnMode*);
const json::Codec& json_codec(const Flag*);
const json::Codec& json_codec(const Level*);
const json::Codec& json_codec(const Choice*);
const json::Codec& json_codec(const Code*);
}  // namespace kinds

struct SettingValue
    : std::variant<kinds::Personality, kinds::LampOnMode, kinds::Flag,
                   rdm::pid::e1_37_1::NoSignalMode, rdm::pid::e1_37_1::MinimumLevel, kinds::Level,
                   kinds::Choice, kinds::Code> {
  using variant::variant;
  friend bool operator==(const SettingValue& a, const SettingValue& b) {
    return static_cast<const variant&>(a) == static_cast<const variant&>(b);
  }
};

// Whether the value's kind is the one `pid` takes (false for a PID no
// template carries).
bool fits_pid(std::uint16_t pid, const SettingValue& value);

// The SET parameter data of `value` for `pid`; none when the kind does not
// fit the PID.
std::optional<rdm::Bytes> set_data(std::uint16_t pid, const SettingValue& value);

// JSON: an object with "kind" first, then the kind's members; read with
// "kind" anywhere, or as an array [kind, members...]. Schema "SettingValue".
const json::Codec& json_codec(const SettingValue*);

// The "pid" of a stored template setting: a u16 that must be one of
// kTemplatePids, else "PID 0x{:04X} is not a setting a template carries",
// refused as soon as it is read.
const json::Codec& template_pid();

}  // namespace veltrix::tasks::template_
