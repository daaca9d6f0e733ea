#pragma once
// Format: how every view writes numbers, readings, elapsed times and the rig
// sheet's file names. The locale is always passed in (a tag such as "de-DE"
// or "en_US"). Numbers go through ICU with the locale's separators and
// grouping and ties rounded to even; each thread keeps the formatters of the
// last few locales it used, so any thread may call.
//
//   Format::number(1234.56, "en-US")                                  // "1,234.6"
//   Format::reading(20, "°C", TemperatureUnit::Fahrenheit, "en-US")   // "68 °F"
//   Format::elapsed(125)                                              // "+2m05s"

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "veltrix/client/format/temperature_unit.hpp"

namespace veltrix::client {

class Format {
 public:
  // Below 1 in magnitude (not zero): 1 to 2 significant digits; otherwise
  // (zero, 1 or more, not a number) 0 to 1 fraction digits.
  static std::string number(double value, std::string_view locale);
  // The value converted for `temperature` as its unit asks, no unit written.
  static std::string number(double value, std::string_view unit, TemperatureUnit temperature,
                            std::string_view locale);
  // The converted number, one space, the unit shown (the space even when the unit is empty).
  static std::string reading(double value, std::string_view unit, TemperatureUnit temperature,
                             std::string_view locale);
  // "rig-2024-05-01.csv": the date in UTC.
  static std::string rig_file_name(std::chrono::system_clock::time_point at);
  // Beside `file`: its stem, "-sensors.", its extension ("csv" when it has none).
  static std::filesystem::path sensors_file(const std::filesystem::path& file);
  // "+45s" to 119 s, "+2m05s" / "+30m" to 3599 s, then "+1h00m" (seconds
  // dropped). Seconds round half away from zero; negative and not-a-number
  // count as 0, and a duration beyond the signed 64-bit range as its largest.
  static std::string elapsed(double seconds);
};

}  // namespace veltrix::client
