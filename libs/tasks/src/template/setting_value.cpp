// The kinds of a template setting's value, the parameters they serve, and
// their JSON forms.

#include "veltrix/tasks/template/setting_value.hpp"

#include <algorithm>
#include <cstdio>
#include <variant>

#include "template/overloaded.hpp"
#include "veltrix/json/converted.hpp"
#include "veltrix/json/internally_tagged.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/catalogue.hpp"

namespace veltrix::tasks::template_ {

namespace pid = rdm::pid;

bool carries(std::uint16_t pid) {
  return std::find(kTemplatePids.begin(), kTemplatePids.end(), pid) != kTemplatePids.end();
}

std::string name(std::uint16_t pid) {
  const auto named = pid::name(pid);
  return named ? std::string(*named) : std::string("?");
}

namespace {

// The index of the kind `pid` takes in SettingValue, or none.
std::optional<std::size_t> kind_of(std::uint16_t pid) {
  switch (pid) {
    case pid::kDmxPersonality:
      return 0;
    case pid::kLampOnMode:
      return 1;
    case pid::kPanInvert:
    case pid::kTiltInvert:
    case pid::kPanTiltSwap:
    case pid::kPowerOnSelfTest:
      return 2;
    case pid::kDmxFailMode:
    case pid::kDmxStartupMode:
      return 3;
    case pid::kMinimumLevel:
      return 4;
    case pid::kMaximumLevel:
      return 5;
    case pid::kCurve:
    case pid::kOutputResponseTime:
    case pid::kModulationFrequency:
      return 6;
    case pid::kIdentifyMode:
    case pid::kPresetMergemode:
      return 7;
    default:
      return std::nullopt;
  }
}

}  // namespace

bool fits_pid(std::uint16_t pid, const SettingValue& value) {
  return kind_of(pid) == value.index();
}

std::optional<rdm::Bytes> set_data(std::uint16_t pid, const SettingValue& value) {
  if (!fits_pid(pid, value)) return std::nullopt;
  return std::visit(
      Overloaded{
          [](const kinds::Personality& v) { return rdm::Bytes{v.number}; },
          [](const kinds::LampOnMode& v) { return rdm::Bytes{v.code}; },
          [](const kinds::Flag& v) { return rdm::Bytes{static_cast<std::uint8_t>(v.on ? 1 : 0)}; },
          [](const pid::e1_37_1::NoSignalMode& v) { return v.encode(); },
          [](const pid::e1_37_1::MinimumLevel& v) { return v.encode(); },
          [](const kinds::Level& v) {
            return rdm::Bytes{static_cast<std::uint8_t>(v.level >> 8),
                              static_cast<std::uint8_t>(v.level & 0xFF)};
          },
          [](const kinds::Choice& v) { return rdm::Bytes{v.number}; },
          [](const kinds::Code& v) { return rdm::Bytes{v.code}; },
      },
      static_cast<const SettingValue::variant&>(value));
}

namespace kinds {

const json::Codec& json_codec(const Personality*) {
  static const auto r = json::Record<Personality>("SettingValue::Personality",
                                                  "DMX_PERSONALITY, by its 1-based number.")
                            .field("number", &Personality::number)
                            .struct_variant();
  return r;
}

const json::Codec& json_codec(const LampOnMode*) {
  static const auto r =
      json::Record<LampOnMode>("SettingValue::LampOnMode", "LAMP_ON_MODE (Table A-9).")
          .field("code", &LampOnMode::code)
          .struct_variant();
  return r;
}

const json::Codec& json_codec(const Flag*) {
  static const auto r =
      json::Record<Flag>("SettingValue::Flag",
                         "PAN_INVERT / TILT_INVERT / PAN_TILT_SWAP / POWER_ON_SELF_TEST.")
          .field("on", &Flag::on)
          .struct_variant();
  return r;
}

const json::Codec& json_codec(const Level*) {
  static const auto r =
      json::Record<Level>("SettingValue::Level", "MAXIMUM_LEVEL, as a fraction of `LEVEL_FULL`.")
          .field("level", &Level::level)
          .struct_variant();
  return r;
}

const json::Codec& json_codec(const Choice*) {
  static const auto r =
      json::Record<Choice>("SettingValue::Choice",
                           "CURVE / OUTPUT_RESPONSE_TIME / MODULATION_FREQUENCY, by 1-based\n"
                           "number.")
          .field("number", &Choice::number)
          .struct_variant();
  return r;
}

const json::Codec& json_codec(const Code*) {
  static const auto r =
      json::Record<Code>("SettingValue::Code", "IDENTIFY_MODE / PRESET_MERGEMODE, by code.")
          .field("code", &Code::code)
          .struct_variant();
  return r;
}

}  // namespace kinds

const json::Codec& json_codec(const SettingValue*) {
  static const auto codec =
      json::InternallyTagged<SettingValue>(
          "SettingValue",
          "One writable setting's value, in the form its SET takes. Compared for\n"
          "equality to decide whether a unit already matches.",
          "kind",
          {"personality", "lamp_on_mode", "flag", "no_signal", "minimum_level", "level", "choice",
           "code"})
          .describe("no_signal", "DMX_FAIL_MODE / DMX_STARTUP_MODE.")
          .describe("minimum_level", "MINIMUM_LEVEL.");
  return codec;
}

const json::Codec& template_pid() {
  static const json::Converted<std::uint16_t, std::uint16_t> codec(
      "", nullptr, [](const std::uint16_t& pid) { return pid; },
      [](std::uint16_t&& pid, std::uint16_t& out) -> std::optional<std::string> {
        if (!carries(pid)) {
          char text[8];
          std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(pid));
          return "PID 0x" + std::string(text) + " is not a setting a template carries";
        }
        out = pid;
        return std::nullopt;
      });
  return codec;
}

}  // namespace veltrix::tasks::template_
