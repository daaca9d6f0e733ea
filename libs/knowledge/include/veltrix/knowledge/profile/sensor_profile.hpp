#pragma once
// The sensors of a model file: `SensorProfile` (one sensor's definition,
// scaled into its unit), `SensorTotal` (a sensor that is the unit's own
// lifetime figure of a resettable counter) and `TotalOf`, the open
// enumeration naming that counter.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "veltrix/json/codec.hpp"
#include "veltrix/json/open_enumeration.hpp"

namespace veltrix::rdm::pid::sensor {
struct SensorDefinition;
}  // namespace veltrix::rdm::pid::sensor

namespace veltrix::knowledge::profile {

// The counters E1.20 lets anyone reset, named as a report's lifetime
// counters are.
enum class KnownTotalOf : std::uint8_t {
  DeviceHours,  // "device_hours": DEVICE_HOURS
  LampHours,    // "lamp_hours": LAMP_HOURS
  LampStrikes,  // "lamp_strikes": LAMP_STRIKES
  PowerCycles,  // "power_cycles": DEVICE_POWER_CYCLES
};
// A known counter, or the text of one a newer build named (carried through
// unchanged and read as nothing). json::text_of gives its text.
using TotalOf = json::Open<KnownTotalOf>;

// A sensor that keeps the lifetime figure of a resettable counter, keyed on
// the sensor's number, never its name.
struct SensorTotal {
  TotalOf of{};
  std::string source{};  // the units compared, the method, the date
  friend bool operator==(const SensorTotal&, const SensorTotal&) = default;
};

// One sensor of the model; `range` and `normal` already scaled by the
// prefix into `unit`, written as reals.
struct SensorProfile {
  std::uint8_t number = 0;  // 0-based, as the fixture numbers them
  std::string name{};
  std::string kind{};  // the Table A-12 type name, "unknown" for an unlisted type
  std::string unit{};  // the Table A-13 symbol; empty for none
  std::pair<double, double> range{};
  std::pair<double, double> normal{};
  bool records_lowest_highest = false;
  bool records_value = false;
  std::optional<SensorTotal> total{};  // only ever a curator's

  // The profile of a sensor as the unit defines it: its description's shown
  // text, the type's name, the unit's symbol, the limits scaled by the prefix,
  // the two bits of E1.20's support byte (0x01: a recorded value, 0x02:
  // lowest and highest detected values); no total.
  static SensorProfile from_definition(const rdm::pid::sensor::SensorDefinition& definition);

  friend bool operator==(const SensorProfile&, const SensorProfile&) = default;
};

const json::Codec& json_codec(const TotalOf*);
const json::Codec& json_codec(const SensorTotal*);
const json::Codec& json_codec(const SensorProfile*);

}  // namespace veltrix::knowledge::profile
