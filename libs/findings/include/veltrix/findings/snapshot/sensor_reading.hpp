#pragma once
// SensorReading: one sensor of a unit as a snapshot shows it: values in base
// units (the prefix applied), the unit symbol, the limits, which limits are
// undefined, a severity judged against them and notes on the definition.
// read_sensors reads every sensor of a device.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/snapshot/problems.hpp"
#include "veltrix/findings/snapshot/supported.hpp"
#include "veltrix/rdm/pid/sensor/sensor_definition.hpp"
#include "veltrix/rdm/pid/sensor/sensor_value.hpp"
#include "veltrix/rdm/sub_device.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::snapshot {

// Which ends carry E1.20's number for an undefined end (-32768 for a
// minimum, 32767 for a maximum).
struct UndefinedLimits {
  bool range_min = false;
  bool range_max = false;
  bool normal_min = false;
  bool normal_max = false;

  friend bool operator==(const UndefinedLimits&, const UndefinedLimits&) = default;
};

struct SensorReading {
  std::uint8_t number = 0;
  std::string name;  // the description's printable characters
  std::string kind;  // the sensor type's name
  std::string unit;  // the unit symbol, "" for none
  double value = 0;
  std::int16_t raw = 0;
  std::pair<double, double> range{};
  std::pair<double, double> normal{};
  UndefinedLimits undefined;
  std::optional<double> lowest;
  std::optional<double> highest;
  std::optional<double> recorded;
  assess::Severity severity = assess::Severity::Ok;
  std::vector<assess::Finding> notes;

  // A reading of `value` against `definition`, judged; no notes.
  static SensorReading from_parts(const rdm::pid::sensor::SensorDefinition& definition,
                                  const rdm::pid::sensor::SensorValue& value);

  friend bool operator==(const SensorReading&, const SensorReading&) = default;
};

// JSON forms. UndefinedLimits writes only its true flags; a reading leaves
// `undefined` out when every end is defined and `notes` out when empty, and
// writes the rest always (`lowest`, `highest`, `recorded` as null when
// absent). `name` reads back as a device text, `kind` and `unit` as prose.
const json::Codec& json_codec(const UndefinedLimits*);
const json::Codec& json_codec(const SensorReading*);

// "sensor-definition-limits" when the limits run backwards, else
// "sensor-definition-unit" when the unit cannot be one of the type's; none
// for a definition that holds together.
std::optional<assess::Finding> definition_note(const rdm::pid::sensor::SensorDefinition& definition,
                                               std::int16_t raw, const text::Locale& locale);

struct Sensors {
  std::vector<SensorReading> readings;
  // The definition of each reading, in the same order.
  std::vector<rdm::pid::sensor::SensorDefinition> definitions;
};

// Reads sensors 0 to count-1 of `device` (packed where the list offers it,
// otherwise one GET each, sent patiently and asked twice when unanswered). A
// sensor whose definition or value cannot be read is left out. Only a
// transport failure or a cancellation fails.
Result<Sensors, rdm::RdmError> read_sensors(const rdm::SubDevice& device, std::uint8_t count,
                                            const std::optional<Supported>& supported,
                                            const text::Locale& locale, Problems& problems);

}  // namespace veltrix::findings::snapshot
