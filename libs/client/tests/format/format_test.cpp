// Numbers, readings, elapsed times and file names as every view writes them,
// checked against ICU's own formatting in two locales.

#include "veltrix/client/format/format.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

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
    // The locale is spelled once with an underscore and once with a hyphen, so both spellings have
    // to be understood.
    EXPECT_EQ(Format::number(c.value, "en_US"), c.en_us);
    EXPECT_EQ(Format::number(c.value, "de-DE"), c.de_de);
  }
}

// The formatters are kept per locale and thread: more locales than are kept,
// asked in turn and from several threads, each still writes its own way.
TEST(Format, NumbersKeepTheirLocaleAcrossLocalesAndThreads) {
  const std::vector<std::string> locales = {"en-US", "de-DE", "fr-FR", "de-CH",
                                            "en-IN", "ja-JP", "en_US", "pt-BR"};
  // Each text lands at its locale's own index, whatever the order of asking, so the results of two
  // different orders can be compared directly. The positive and the negative number together show
  // grouping, decimal sign and minus sign.
  auto texts_in = [&](const std::vector<std::size_t>& order) {
    std::vector<std::string> out(locales.size());
    for (std::size_t i : order) out[i] = Format::number(1234567.25, locales[i]) + "|" +
                                         Format::number(-0.125, locales[i]);
    return out;
  };
  std::vector<std::size_t> order(locales.size());
  std::iota(order.begin(), order.end(), 0);
  const std::vector<std::string> first = texts_in(order);
  // Both values are ties at their last kept decimal: .25 goes to the even .2 and .125 to the even
  // .12.
  EXPECT_EQ(first[0], "1,234,567.2|-0.12");
  EXPECT_EQ(first[1], "1.234.567,2|-0,12");
  EXPECT_EQ(first[6], first[0]);
  EXPECT_NE(first[4], first[0]);  // Indian grouping
  std::reverse(order.begin(), order.end());
  EXPECT_EQ(texts_in(order), first);
  // Index 1 (de-DE) comes back after one, two and four other locales, so a formatter is asked for
  // again both soon and after several others have been used.
  std::vector<std::size_t> alternating = {1, 0, 1, 5, 1, 0, 7, 1, 2, 3, 4, 6, 1};
  for (std::size_t i : alternating)
    EXPECT_EQ(Format::number(1234567.25, locales[i]) + "|" + Format::number(-0.125, locales[i]),
              first[i]);

  // The vector has its full size before a thread starts, so each thread writes an element of its
  // own and no lock is needed. The shared locales are just read.
  std::vector<std::vector<std::string>> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t)
    threads.emplace_back([&, t] {
      std::vector<std::size_t> mine(locales.size());
      // Thread t starts at locale t and wraps round, so the threads ask for different locales at
      // the same time: thread 3 goes 3, 4, ... 7, 0, 1, 2.
      for (std::size_t i = 0; i < mine.size(); ++i) mine[i] = (i + t) % locales.size();
      for (int round = 0; round < 50; ++round) seen[t] = texts_in(mine);
    });
  // The joins have to come before the comparison, which reads what the threads wrote.
  for (std::thread& thread : threads) thread.join();
  for (const auto& texts : seen) EXPECT_EQ(texts, first);
}

TEST(Format, ReadingsConvertOnlyCelsiusAndOnlyForFahrenheit) {
  struct Case {
    double value;
    const char* unit;
    TemperatureUnit temperature;
    const char* shown;
  };
  // 36.6 °C is 36.6 * 1.8 + 32 = 97.88, shown as "97.9 °F". A reading already in °F stays as it is
  // even when Celsius is chosen, and an empty unit still leaves the space after the number.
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
  // The number overload converts in the same way but leaves the unit out, for callers that write
  // it elsewhere.
  EXPECT_EQ(Format::number(20, "°C", TemperatureUnit::Fahrenheit, "de-DE"), "68");
  EXPECT_EQ(Format::reading(36.6, "°C", TemperatureUnit::Fahrenheit, "de-DE"), "97,9 °F");
}

TEST(Format, Elapsed) {
  struct Case {
    double seconds;
    const char* text;
  };
  // Seconds are rounded before the form is chosen: 119.4 stays "+119s", while 119.5 becomes 120
  // and switches to minutes. Whole minutes drop their seconds; from one hour on seconds are cut,
  // so 3659 is still "+1h00m", and hours run past 24 without days. Negative values and NaN count
  // as zero. Infinity is held at the largest 64-bit signed count of seconds, which is where the
  // huge hour figure comes from.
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
  // One minute before midnight UTC: a shift into a time zone east of UTC would put the next day in
  // the name.
  sys_days may_first = 2024y / May / 1;
  EXPECT_EQ(Format::rig_file_name(may_first + 23h + 59min), "rig-2024-05-01.csv");
  // The suffix goes before the extension, with folder and extension kept; a name without an
  // extension gets ".csv".
  EXPECT_EQ(Format::sensors_file("/tmp/rig-2024-05-01.csv"), "/tmp/rig-2024-05-01-sensors.csv");
  EXPECT_EQ(Format::sensors_file("out/rig.txt"), "out/rig-sensors.txt");
  EXPECT_EQ(Format::sensors_file("rig"), "rig-sensors.csv");
}

}  // namespace format_test
}  // namespace veltrix::client
