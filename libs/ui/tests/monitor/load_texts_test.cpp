// The load test's texts as tables: the channels field read over its edge
// cases (doubled and stray separators, signs, the ends of both ranges, three
// parts, a repeated channel), the sentence of what goes up, and a finished
// run's time line and sensor cells in both temperature units.

#include "veltrix/ui/monitor/load_texts.hpp"

#include <gtest/gtest.h>

namespace veltrix::ui {
namespace load_texts_test {

using client::LevelPairs;
using client::TemperatureUnit;
using tasks::load::LoadReport;
using tasks::load::SensorMovement;

// A text reads as a list of pairs or is refused whole: one bad piece, as in "1=0,x=2", discards
// the good one before it. Empty pieces are skipped at both separators, so ",," is an empty list
// and "9==0" reads like "9=0", while "9=0=1" leaves three parts and is refused. Repeated and
// unsorted channels stay as typed, with no merging or sorting.
TEST(LoadChannels, ReadsPairsInTheirOrderOrRefusesTheWholeText) {
  const std::vector<std::pair<QString, std::optional<LevelPairs>>> cases = {
      {"", LevelPairs{}},
      {",,", LevelPairs{}},
      {"9=0", LevelPairs{{9, 0}}},
      {",9=0,", LevelPairs{{9, 0}}},
      {"9==0", LevelPairs{{9, 0}}},
      {" 9 =\t0 , 10= 255", LevelPairs{{9, 0}, {10, 255}}},
      {"+1=-0", LevelPairs{{1, 0}}},
      {"1=0,512=255", LevelPairs{{1, 0}, {512, 255}}},
      {"9=0,9=40", LevelPairs{{9, 0}, {9, 40}}},
      {"10=0,2=5", LevelPairs{{10, 0}, {2, 5}}},
      {" ", std::nullopt},
      {"9=0=1", std::nullopt},
      {"9=", std::nullopt},
      {"=0", std::nullopt},
      {"9", std::nullopt},
      {"9 0", std::nullopt},
      {"0=5", std::nullopt},
      {"513=0", std::nullopt},
      {"1=256", std::nullopt},
      {"1=-1", std::nullopt},
      {"1=0,x=2", std::nullopt},
      {"1=0x10", std::nullopt},
      {"++1=0", std::nullopt},
      {"1 2=0", std::nullopt},
      {"99999999999999999999=0", std::nullopt},
  };
  // The optional keeps two outcomes apart: the empty text gives a present but empty list, while a
  // lone space gives nullopt.
  for (const auto& [text, pairs] : cases) EXPECT_EQ(load_channels(text), pairs) << text.toStdString();
}

// The quoted piece loses its outer spaces but keeps its inner ones, so " 513 =0" is named as “513
// =0”. With two bad pieces, as in "1=256,2=300", just the first is reported.
TEST(LoadChannels, TheRefusalNamesTheFirstPieceItCannotRead) {
  const std::pair<const char*, std::optional<const char*>> cases[] = {
      {"9=0, 10=0", std::nullopt},
      {"", std::nullopt},
      {"9=0, 0=5", "“0=5”: the channel is a whole number from 1 to 512."},
      {" 513 =0", "“513 =0”: the channel is a whole number from 1 to 512."},
      {"x=2", "“x=2”: the channel is a whole number from 1 to 512."},
      {"1=256,2=300", "“1=256”: the level is a whole number from 0 to 255."},
      {"9", "“9” is not CHANNEL=VALUE. Write each channel as CHANNEL=VALUE, separated by commas."},
      {"9=0=1", "“9=0=1” is not CHANNEL=VALUE. Write each channel as CHANNEL=VALUE, separated by commas."},
  };
  for (const auto& [text, refusal] : cases) {
    SCOPED_TRACE(text);
    const auto said = load_channels_refusal(QString::fromUtf8(text));
    // Stops the test on a mismatch, because the comparison below dereferences the expected text
    // whenever a refusal came back.
    ASSERT_EQ(said.has_value(), refusal.has_value());
    if (said) {
      EXPECT_EQ(*said, QString::fromUtf8(*refusal));
    }
    // Ties the two functions together: a text has a refusal exactly when load_channels returns
    // nullopt. A rule changed in one has to change in the other.
    EXPECT_EQ(load_channels(QString::fromUtf8(text)).has_value(), !refusal.has_value()) << "the two agree";
  }
}

// The flag for the plan's own exceptions matters just when no channel was typed. With 9 at 0 typed
// and the flag set, the sentence names channel 9 and leaves out the note.
TEST(LoadPreview, NamesTheTypedChannelsElseThePlansOwnExceptions) {
  const std::vector<std::tuple<std::int64_t, LevelPairs, bool, QString>> cases = {
      {255, {}, false, "Every channel at 255."},
      {128, {}, true, "Every channel at 128, except as the note below says."},
      {255, {{9, 0}}, true, "Every channel at 255, except 9 at 0."},
      {200, {{9, 0}, {10, 0}}, false, "Every channel at 200, except 9 at 0 and 10 at 0."},
      {0, {{9, 0}, {9, 40}, {1, 3}}, false, "Every channel at 0, except 9 at 0, 9 at 40, and 1 at 3."},
  };
  for (const auto& [level, pairs, exceptions, sentence] : cases)
    EXPECT_EQ(load_preview(level, pairs, exceptions), sentence);
}

// Both ends are offsets from the reference, 65 s and 185 s in the first case. With the reference
// moved 70 s later the start would be -5 s and is held at +0s, while the end becomes 185 - 70 =
// 115 s.
TEST(LoadTimeLine, CountsFromTheReferenceAndNeverBelowZero) {
  LoadReport report;
  report.level = 200;
  report.started_ms = 1'000'000 + 65'000;
  report.ended_ms = 1'000'000 + 185'000;
  EXPECT_EQ(load_time_line(report, 1'000'000), QStringLiteral("+65s – +3m05s at 200"));
  // A run that began before the reference starts at +0s.
  EXPECT_EQ(load_time_line(report, 1'000'000 + 70'000), QStringLiteral("+0s – +115s at 200"));
}

// Both ends are converted first and then subtracted: 20 and 30 °C become 68 and 86 °F, a change of
// +18. Converting the difference of 10 as if it were a temperature would give 50.
TEST(LoadSensorCells, ConvertBeforeTakingTheChange) {
  const auto moved = [](double before, double after, const char* unit, bool did_move) {
    SensorMovement m;
    m.name = "Lamp";
    m.unit = unit;
    m.before = before;
    m.after = after;
    // The stored change stays in the sensor's own unit, so it is still 10 in the row that expects
    // +18.
    m.change = after - before;
    m.moved = did_move;
    return m;
  };
  struct Case {
    SensorMovement movement;
    TemperatureUnit temperature;
    QString before, after, change;
  };
  // The moved flag, not the numbers, picks the dash: 20 to 30 with the flag off shows "—", and 12
  // to 12 with it on shows "0" without a sign.
  const std::vector<Case> cases = {
      {moved(20, 30, "°C", true), TemperatureUnit::Celsius, "20", "30 °C", "+10"},
      {moved(20, 30, "°C", true), TemperatureUnit::Fahrenheit, "68", "86 °F", "+18"},
      {moved(30, 20, "°C", true), TemperatureUnit::Fahrenheit, "86", "68 °F", "-18"},
      {moved(12, 12, "V", true), TemperatureUnit::Fahrenheit, "12", "12 V", "0"},
      {moved(1000, 1250.5, "rpm", true), TemperatureUnit::Celsius, "1,000", "1,250.5 rpm", "+250.5"},
      {moved(0.25, 0.5, "A", true), TemperatureUnit::Celsius, "0.25", "0.5 A", "+0.25"},
      {moved(20, 30, "°C", false), TemperatureUnit::Celsius, "20", "30 °C", "—"},
  };
  // The locale is passed in so that the grouping in "1,250.5" does not depend on the machine's
  // settings.
  for (const auto& c : cases) {
    EXPECT_EQ(load_before(c.movement, c.temperature, "en-US"), c.before);
    EXPECT_EQ(load_after(c.movement, c.temperature, "en-US"), c.after);
    EXPECT_EQ(load_change(c.movement, c.temperature, "en-US"), c.change);
  }
  EXPECT_EQ(load_no_change_spoken(), QStringLiteral("No change"));
}

}  // namespace load_texts_test
}  // namespace veltrix::ui
