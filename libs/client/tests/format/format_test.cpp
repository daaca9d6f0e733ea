// Numbers, readings, elapsed times and file names as every view writes them,
// checked against ICU's own formatting in two locales.

#include "veltrix/client/format/format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace veltrix::client {
namespace format_test {

using namespace std::chrono_literals;

TEST(Format, NumbersInTwoLocales) {
  struct Case {
    double value;
    const char* en_us;
    const char* de_de;
  };
  const Case cases[] = {
      {0.05, "0.05", "0,05"},
      {0.123, "0.12", "0,12"},
      {-0.25, "-0.25", "-0,25"},
      {0, "0", "0"},
      {12, "12", "12"},
      {12.34, "12.3", "12,3"},
      {1234.56, "1,234.6", "1.234,6"},
      {0.004, "0.004", "0,004"},
      {0.999, "1", "1"},
      {1, "1", "1"},
      {-3, "-3", "-3"},
      {0.125, "0.12", "0,12"},  // ties to even
      {0.135, "0.14", "0,14"},
      {2.25, "2.2", "2,2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Format::number(c.value, "en_US"), c.en_us);
    EXPECT_EQ(Format::number(c.value, "de-DE"), c.de_de);
  }
}

TEST(Format, ReadingsConvertOnlyCelsiusAndOnlyForFahrenheit) {
  struct Case {
    double value;
    const char* unit;
    TemperatureUnit temperature;
    const char* shown;
  };
  const Case cases[] = {
      {20, "°C", TemperatureUnit::Fahrenheit, "68 °F"},
      {36.6, "°C", TemperatureUnit::Fahrenheit, "97.9 °F"},
      {20, "°C", TemperatureUnit::Celsius, "20 °C"},
      {68, "°F", TemperatureUnit::Fahrenheit, "68 °F"},
      {68, "°F", TemperatureUnit::Celsius, "68 °F"},
      {12.5, "V", TemperatureUnit::Fahrenheit, "12.5 V"},
      {3, "", TemperatureUnit::Fahrenheit, "3 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    EXPECT_EQ(Format::reading(c.value, c.unit, c.temperature, "en-US"), c.shown);
  }
  EXPECT_EQ(Format::number(20, "°C", TemperatureUnit::Fahrenheit, "de-DE"), "68");
  EXPECT_EQ(Format::reading(36.6, "°C", TemperatureUnit::Fahrenheit, "de-DE"), "97,9 °F");
}

TEST(Format, Elapsed) {
  struct Case {
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {-5, "+0s"},
      {45, "+45s"},
      {119.4, "+119s"},
      {119.5, "+2m"},
      {125, "+2m05s"},
      {1800, "+30m"},
      {3599, "+59m59s"},
      {3600, "+1h00m"},
      {3659, "+1h00m"},
      {25 * 3600 + 7 * 60, "+25h07m"},
      {std::numeric_limits<double>::quiet_NaN(), "+0s"},
      {-std::numeric_limits<double>::infinity(), "+0s"},
      {std::numeric_limits<double>::infinity(), "+2562047788015215h30m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(Format::elapsed(c.seconds), c.text);
  }
}

TEST(Format, RigFileNames) {
  using namespace std::chrono;
  sys_days may_first = 2024y / May / 1;
  EXPECT_EQ(Format::rig_file_name(may_first + 23h + 59min), "rig-2024-05-01.csv");
  EXPECT_EQ(Format::sensors_file("/tmp/rig-2024-05-01.csv"), "/tmp/rig-2024-05-01-sensors.csv");
  EXPECT_EQ(Format::sensors_file("out/rig.txt"), "out/rig-sensors.txt");
  EXPECT_EQ(Format::sensors_file("rig"), "rig-sensors.csv");
}

}  // namespace format_test
}  // namespace veltrix::client
