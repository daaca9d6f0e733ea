// The temperature choice: its stored form, the engine's locale tag, and
// sentences rendered again in the chosen unit.

#include "veltrix/client/format/temperature_unit.hpp"

#include <gtest/gtest.h>

namespace veltrix::client {
namespace temperature_unit_test {

using text::Message;

// Reading a raw value is strict and reading a setting is lenient: from_raw gives nothing for
// "Celsius" with a capital, while from_setting turns an unknown or absent value into System, so a
// damaged setting still yields a usable choice.
TEST(TemperatureUnit, RawValuesAndTheStoredChoice) {
  for (auto choice : TemperatureUnit::all_cases()) {
    TemperatureUnit unit(choice);
    EXPECT_EQ(TemperatureUnit::from_raw(unit.raw_value()), unit);
  }
  EXPECT_EQ(TemperatureUnit::from_raw("Celsius"), std::nullopt);
  EXPECT_EQ(TemperatureUnit::from_setting("celsius"), TemperatureUnit::Celsius);
  EXPECT_EQ(TemperatureUnit::from_setting("fahrenheit"), TemperatureUnit::Fahrenheit);
  EXPECT_EQ(TemperatureUnit::from_setting("kelvin"), TemperatureUnit::System);
  EXPECT_EQ(TemperatureUnit::from_setting(std::nullopt), TemperatureUnit::System);
}

// The argument says whether the system measures in Fahrenheit. It decides for System alone; an
// explicit choice wins over it, as the last two checks show.
TEST(TemperatureUnit, TheSystemChoiceFollowsTheMeasurementSystem) {
  EXPECT_TRUE(TemperatureUnit(TemperatureUnit::System).is_fahrenheit(true));
  EXPECT_FALSE(TemperatureUnit(TemperatureUnit::System).is_fahrenheit(false));
  EXPECT_FALSE(TemperatureUnit(TemperatureUnit::Celsius).is_fahrenheit(true));
  EXPECT_TRUE(TemperatureUnit(TemperatureUnit::Fahrenheit).is_fahrenheit(false));
}

TEST(TemperatureUnit, CoreLocaleTags) {
  struct Case {
    const char* language;
    std::optional<std::string> region;
    TemperatureUnit temperature;
    const char* tag;
  };
  // The region is added when the language has no subtag of its own, so "en-GB" and "zh_Hant" stay
  // as they are, the underscore counting as a separator too. Empty subtags do not count, hence
  // "de---AT". Fahrenheit adds the Unicode extension after the region; its value is cut to
  // "fahrenhe" because a subtag holds at most eight characters. Celsius adds nothing.
  const Case cases[] = {
      {"en", "US", TemperatureUnit::Fahrenheit, "en-US-u-mu-fahrenhe"},
      {"en", "DE", TemperatureUnit::Celsius, "en-DE"},
      {"en-GB", "US", TemperatureUnit::Celsius, "en-GB"},
      {"zh_Hant", "TW", TemperatureUnit::Celsius, "zh_Hant"},
      {"en", std::nullopt, TemperatureUnit::Fahrenheit, "en-u-mu-fahrenhe"},
      {"de--", "AT", TemperatureUnit::Celsius, "de---AT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(core_locale_tag(c.language, c.region, c.temperature), c.tag);
  }
}

TEST(TemperatureUnit, PreferredLanguage) {
  // The first list is the user's order and the second what is on offer. The user's order wins, so
  // "de-DE" finds "de" although "en" is offered first, and "en" is the answer when nothing
  // matches, even if nothing is offered.
  EXPECT_EQ(preferred_language({"de-DE", "de", "en-US"}, {"en"}), "en");
  EXPECT_EQ(preferred_language({"de-DE", "en-US"}, {"en", "de"}), "de");
  EXPECT_EQ(preferred_language({}, {"en"}), "en");
  EXPECT_EQ(preferred_language({"fr"}, {}), "en");
}

TEST(TemperatureUnit, TextRendersTheMessageAgainInTheChosenUnit) {
  // The unit travels as an argument beside the value, which lets the message be converted when it
  // is rendered again: 71 °C is 71 * 1.8 + 32 = 159.8 °F.
  const Message hot = Message("status-overtemp").arg("d1", 3).arg("d2", 71).arg("unit", "°C");
  const TemperatureUnit celsius(TemperatureUnit::Celsius);
  const TemperatureUnit fahrenheit(TemperatureUnit::Fahrenheit);

  EXPECT_EQ(celsius.text(hot, "stored"), "Sensor 3 over temperature at 71 °C");
  std::string in_f = fahrenheit.text(hot, "stored");
  EXPECT_NE(in_f.find("159.8"), std::string::npos) << in_f;
  EXPECT_NE(in_f.find("°F"), std::string::npos) << in_f;

  // No message, or one without an id: the stored text, quoted entry ignored.
  findings::snapshot::StatusEntry quoted;
  quoted.message = hot;
  quoted.text = "as stored";
  EXPECT_EQ(fahrenheit.text(std::nullopt, "stored", &quoted), "stored");
  EXPECT_EQ(fahrenheit.text(Message(""), "stored", &quoted), "stored");

  // A quoted status entry fills the "text" argument, rendered the same way.
  const Message appeared = Message("delta-status-appeared")
                               .arg("type", "warning")
                               .arg("named", "no")
                               .arg("name", "")
                               .arg("text", "old");
  // The quoted entry's own message replaces "old" and is converted on the way, so the outer
  // sentence holds the Fahrenheit value.
  std::string with_quote = fahrenheit.text(appeared, "stored", &quoted);
  EXPECT_NE(with_quote.find("159.8"), std::string::npos) << with_quote;
  // With its message gone, the quoted entry can no longer be rendered again, and its stored text
  // is put in unconverted.
  quoted.message.reset();
  EXPECT_NE(fahrenheit.text(appeared, "stored", &quoted).find("as stored"), std::string::npos);
  // Without a "text" argument the quoted entry is ignored.
  EXPECT_EQ(celsius.text(hot, "stored", &quoted), "Sensor 3 over temperature at 71 °C");
}

TEST(TemperatureUnit, ARenderTheEngineRefusesGivesTheMessageId) {
  // The locale tag cannot be parsed, so the caller gets the id to show instead of an empty string
  // or an exception.
  EXPECT_EQ(render(Message("status-overtemp"), "not a locale!"), "status-overtemp");
}

}  // namespace temperature_unit_test
}  // namespace veltrix::client
