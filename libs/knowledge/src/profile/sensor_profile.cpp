// Sensor records of a model file, their JSON forms and the counter names.

#include "veltrix/knowledge/profile/sensor_profile.hpp"

#include "veltrix/json/record.hpp"
#include "veltrix/rdm/pid/metadata/format.hpp"
#include "veltrix/rdm/pid/sensor/sensor_definition.hpp"

namespace veltrix::knowledge::profile {

// Turns the fixture's raw definition into the form a model file keeps. `total` is not assigned
// here, so the result carries no claim about lifetime counters until a curator adds one.
SensorProfile SensorProfile::from_definition(const rdm::pid::sensor::SensorDefinition& d) {
  SensorProfile p;
  p.number = d.number;
  p.name = d.description.shown;
  // Copied into a string of its own, so the profile does not depend on the definition or the name
  // table afterwards. The unit symbol is treated the same way.
  p.kind = std::string(d.type.name());
  p.unit = std::string(rdm::pid::metadata::unit_symbol(d.unit));
  // The raw limits go through scale() because the unit symbol stored above has no prefix. A raw
  // 250 with the prefix deci has to be kept as 25, or a reader would take it for 250 of the unit.
  // Each pair holds the minimum first, then the maximum.
  p.range = {d.scale(d.range_min), d.scale(d.range_max)};
  p.normal = {d.scale(d.normal_min), d.scale(d.normal_max)};
  // The support field is a set of bits, so each flag is masked out by itself and both may be true
  // for one sensor.
  p.records_lowest_highest =
      (d.recorded_value_support & rdm::pid::sensor::kRecordsLowestHighest) != 0;
  p.records_value = (d.recorded_value_support & rdm::pid::sensor::kRecordsValue) != 0;
  return p;
}

// These names serve as file values and, through json::text_of(), as the key by which Check::totals
// finds two sensors claiming the same counter.
const json::Codec& json_codec(const TotalOf*) {
  // Open, so a counter name outside the four still reads; is_known() then tells it apart and the
  // validator reports it.
  static const json::OpenEnumeration<KnownTotalOf> e(
      "TotalOf",
      "The counters a [`SensorTotal`] can be the lifetime figure of, named as\n"
      "a report's counters are.",
      {
          {KnownTotalOf::DeviceHours, "device_hours"},
          {KnownTotalOf::LampHours, "lamp_hours"},
          {KnownTotalOf::LampStrikes, "lamp_strikes"},
          {KnownTotalOf::PowerCycles, "power_cycles"},
      },
      "A counter named by a newer build than this one. Carried through\n"
      "unchanged and read as nothing, as an unknown quirk is.");
  return e;
}

// Neither field has a default, so a total must state both its counter and its evidence. A `source`
// made of spaces still fits this form; Check::totals is what catches that.
const json::Codec& json_codec(const SensorTotal*) {
  static const auto record =
      json::Record<SensorTotal>(
          "SensorTotal",
          "A sensor that keeps the lifetime figure of a counter E1.20 lets anyone\n"
          "reset: DEVICE_HOURS, LAMP_HOURS, LAMP_STRIKES or DEVICE_POWER_CYCLES\n"
          "(§10.8). Where a model has one, the report shows the counter and the\n"
          "lifetime side by side and says when the counter was reset.\n"
          "\n"
          "The case that filed it: an original MAC Aura answers DEVICE_HOURS and\n"
          "DEVICE_POWER_CYCLES with counters that can be reset, and keeps the\n"
          "totals in its sensors `Device Lifetime Hours` and `Device Power\n"
          "Cycles`. One unit's counter read 5 h against its sensor's 10,041. Keyed\n"
          "on the sensor's number in this file and never on its name, which is\n"
          "the fixture's wording.")
          .field("of", &SensorTotal::of, "Which counter the sensor is the lifetime figure of.")
          .field("source", &SensorTotal::source,
                 "How it was established: the units compared, the method, the date.\n"
                 "Required, as a quirk's is: it changes the hours a tech reads.");
  return record;
}

// Uses the same keys for a profile made by from_definition() and one edited by a curator. That
// sensor numbers are unique is not a matter for this codec: validate_profile checks it across the
// whole list.
const json::Codec& json_codec(const SensorProfile*) {
  // Only `total` may be absent from the output. The two recording flags are written even when
  // false, so a file states outright that a sensor records nothing.
  static const auto record =
      json::Record<SensorProfile>(
          "SensorProfile",
          "One sensor's definition, scaled into its unit (a value in `unit`, not\n"
          "the raw i16), so a reader compares it with a report directly.")
          .field("number", &SensorProfile::number, "0-based, as the fixture numbers them.")
          .field("name", &SensorProfile::name)
          .field("kind", &SensorProfile::kind, "Table A-12 sensor type name.")
          .field("unit", &SensorProfile::unit,
                 "Table A-13 unit symbol — `°C`, `V`, `%`. The range and normal\n"
                 "limits are scaled by the prefix, so it is not repeated here.")
          .field("range", &SensorProfile::range,
                 "The limits the sensor can report, and the range it calls normal.")
          .field("normal", &SensorProfile::normal)
          .field("records_lowest_highest", &SensorProfile::records_lowest_highest,
                 "Whether SENSOR_VALUE carries lowest / highest detected, and a\n"
                 "RECORD_SENSORS value.")
          .field("records_value", &SensorProfile::records_value)
          .field("total", &SensorProfile::total,
                 "This sensor is the unit's own lifetime count of one of E1.20's\n"
                 "resettable counters — see [`SensorTotal`]. Never written by\n"
                 "[`capture_profile`]: a sensor's name is the fixture's own words, and\n"
                 "only a curator comparing it with the counter can say it is one.")
          .omit_when_none();
  return record;
}

}  // namespace veltrix::knowledge::profile
