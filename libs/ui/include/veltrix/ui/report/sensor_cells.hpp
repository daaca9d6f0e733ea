#pragma once
// The cells of the report's sensor table: the present value, a band (the
// normal band or the range) and what the unit has seen, each written in the
// user's locale and temperature unit. Only a reading in "°C" converts; every
// other unit stays as the fixture reported it. A reading whose definition is
// unreadable shows its raw integer and dashes. Pure.
//
//   value_cell(reading, where)   // {"104 °F"} for 40 °C shown in Fahrenheit

#include <string>
#include <string_view>

#include "veltrix/client/format/temperature_unit.hpp"
#include "veltrix/client/records/sensor_reading.hpp"
#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/ui/report/cell_text.hpp"

namespace veltrix::ui {

// How sensor values are written: the temperature setting, the locale tag
// numbers follow, and whether that locale prefers Fahrenheit (what the
// setting `system` follows).
struct SensorLocale {
  client::TemperatureUnit temperature;
  std::string locale;
  bool system_fahrenheit = false;

  // The setting in the user's current locale.
  static SensorLocale user(client::TemperatureUnit temperature);
  // The setting resolved: Fahrenheit or Celsius.
  client::TemperatureUnit resolved() const;
  friend bool operator==(const SensorLocale&, const SensorLocale&) = default;
};

// "10–40" from the two ends (an absent end "—"), read as "10 to 40" (an
// absent end read "not defined"); both absent: "—" read as "Not defined".
CellText span_text(const client::LimitEnds& ends, std::string_view unit, const SensorLocale& where);

// "{raw} raw" for an unreadable definition, else the converted value and unit.
CellText value_cell(const findings::snapshot::SensorReading& reading, const SensorLocale& where);
// The span of the normal band or the range; "—" (secondary) read as
// "Definition unreadable" for an unreadable definition.
CellText band_cell(const findings::snapshot::SensorReading& reading,
                   const client::LimitEnds& ends, const SensorLocale& where);
// "{lowest}–{highest}" converted without a unit; "—" (secondary) read as
// "Definition unreadable", or as "Not reported" when either is missing.
CellText seen_cell(const findings::snapshot::SensorReading& reading, const SensorLocale& where);

}  // namespace veltrix::ui
