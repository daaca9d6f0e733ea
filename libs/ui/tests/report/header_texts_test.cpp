// The header's rules: value cells, counters with their lifetime readings,
// identify tooltips, ids, the RDM version, the model's name and "Taken".

#include "veltrix/ui/report/header_texts.hpp"

#include <gtest/gtest.h>

#include "report_records.hpp"
#include "veltrix/ui/report/counter_line.hpp"
#include "veltrix/ui/report/field_value.hpp"

namespace veltrix::ui {
namespace header_texts_test {

using knowledge::lifetime::LifetimeCounter;
using findings::snapshot::Counters;
using findings::assess::UnlistedCounter;

// An absent optional and an empty string give the same cell, so a reader of the text cannot tell
// the two apart. The dash carries its own words, "Not reported", as the second member; where that
// member is left out, spoken() gives the text itself, as it does for "Stage left".
TEST(FieldValue, AMissingOrEmptyValueIsADashReadAsNotReported) {
  const CellText dash{QStringLiteral("—"), QStringLiteral("Not reported")};
  EXPECT_EQ(field_value(std::optional<std::string>()), dash);
  EXPECT_EQ(field_value(std::optional<std::string>("")), dash);
  EXPECT_EQ(field_value(std::optional<std::string>("Stage left")),
            CellText{QStringLiteral("Stage left")});
  EXPECT_EQ(field_value(std::optional<std::string>("Stage left")).spoken(),
            QStringLiteral("Stage left"));
  // The third member marks this cell as not listed. No second text is given, since the cell
  // already holds words and not a dash.
  EXPECT_EQ(not_listed_value(), (CellText{QStringLiteral("Not listed"), {}, true}));
}

TEST(CounterLine, ValuesUnlistedCountersAndLifetimeReadings) {
  Counters unlisted;
  // The entry is tied to a row by its name: it turns the missing value asked for under the key
  // "lamp_hours" from "Not reported" into "Not listed".
  unlisted.unlisted = std::vector<UnlistedCounter>{UnlistedCounter{"lamp_hours", 0x0402, {}, {}}};
  knowledge::quirks::QuirkReport quirks;
  quirks.lifetime = knowledge::lifetime::Lifetime{};
  // A reading with a pid: the help text names that PID in hex, and the value cell gets the
  // lifetime number appended.
  LifetimeCounter from_pid;
  from_pid.counter = "device_hours";
  from_pid.lifetime = 8311;
  from_pid.pid = 0x8001;
  // The lifetime number is left unset here while a sensor is given. That state is what the cell
  // words as "lifetime past its sensor's ceiling".
  LifetimeCounter past_ceiling;
  past_ceiling.counter = "lamp_hours";
  past_ceiling.sensor = 3;
  past_ceiling.sensor_name = "Lamp life";
  past_ceiling.source = "sensor 3 counts lamp hours";
  // sensor_name and source stay empty, so the help text keeps its frame: empty quotes for the name
  // and nothing after the colon.
  LifetimeCounter strikes;
  strikes.counter = "lamp_strikes";
  strikes.lifetime = 20000;
  strikes.sensor = 4;
  quirks.lifetime->counters = {from_pid, past_ceiling, strikes};
  const knowledge::quirks::QuirkReport none;
  const QString pid_help = QStringLiteral("Lifetime from PID 0x8001, which the unit lists");
  const QString sensor_help = QStringLiteral(
      "Lifetime from sensor 3, “Lamp life”, named as one by the model file: sensor 3 counts lamp "
      "hours");
  struct Case {
    const char* key;
    std::optional<std::uint32_t> value;
    bool hours;
    // The cases hold references, so the counters and quirk reports they name are locals that must
    // outlive the array.
    const Counters& counters;
    const knowledge::quirks::QuirkReport& quirks;
    CounterLine expected;
  };
  const Counters plain;
  // The hours flag adds the unit to both numbers: 1204 with a lifetime of 8311 reads "1,204 h ·
  // lifetime 8,311 h", while 5 strikes with 20000 read "5 · lifetime 20,000". A missing lamp_hours
  // value reads "Not listed" without a lifetime reading, but a bare dash in front of the lifetime
  // words with one.
  const Case cases[] = {
      {"device_hours", 1204, true, plain, none, {{QStringLiteral("1,204 h")}, {}}},
      {"power_cycles", 12345, false, plain, none, {{QStringLiteral("12,345")}, {}}},
      {"lamp_strikes",
       std::nullopt,
       false,
       plain,
       none,
       {{QStringLiteral("—"), QStringLiteral("Not reported")}, {}}},
      {"lamp_hours",
       std::nullopt,
       true,
       unlisted,
       none,
       {{QStringLiteral("Not listed"), {}, true}, {}}},
      {"device_hours",
       1204,
       true,
       plain,
       quirks,
       {{QStringLiteral("1,204 h · lifetime 8,311 h")}, pid_help}},
      {"lamp_hours",
       87,
       true,
       plain,
       quirks,
       {{QStringLiteral("87 h · lifetime past its sensor's ceiling")}, sensor_help}},
      {"lamp_hours",
       std::nullopt,
       true,
       unlisted,
       quirks,
       {{QStringLiteral("— · lifetime past its sensor's ceiling")}, sensor_help}},
      {"lamp_strikes",
       5,
       false,
       plain,
       quirks,
       {{QStringLiteral("5 · lifetime 20,000")},
        QStringLiteral("Lifetime from sensor 4, “”, named as one by the model file: ")}},
      // A lifetime report without this counter: the plain rules.
      {"power_cycles",
       std::nullopt,
       false,
       plain,
       quirks,
       {{QStringLiteral("—"), QStringLiteral("Not reported")}, {}}},
  };
  for (const Case& c : cases) {
    // device_hours 1204 and lamp_hours without a value occur twice, with and without a lifetime
    // report, so the trace narrows a failure down and the expected cell settles which case it was.
    SCOPED_TRACE(std::string(c.key) + (c.value ? " " + std::to_string(*c.value) : " none"));
    EXPECT_EQ(counter_line(c.key, c.value, c.hours, c.counters, c.quirks, "en-US"), c.expected);
  }
  // With neither a pid nor a sensor set, the sensor wording is the fallback and "?" stands for the
  // number.
  LifetimeCounter unknown_sensor;
  EXPECT_EQ(lifetime_help(unknown_sensor),
            QStringLiteral("Lifetime from sensor ?, “”, named as one by the model file: "));
}

TEST(HeaderTexts, IdentifyTooltipFollowsTheInvertedFlagAndTheState) {
  struct Case {
    bool inverted, identifying;
    const char* expected;
  };
  // The flag named in the tooltip is the value that goes out, not the state wanted. It is "on"
  // where inverted and identifying are equal and "off" where they differ: an idle fixture of an
  // inverting model gets "off".
  const Case cases[] = {
      {false, false, "Make the fixture identify itself (IDENTIFY_DEVICE on)"},
      {false, true, "Tell the fixture to stop identifying (IDENTIFY_DEVICE off)"},
      {true, false,
       "Make the fixture show itself. This model inverts the flag, so IDENTIFY_DEVICE off is what "
       "goes out."},
      {true, true,
       "Quiet the fixture. This model inverts the flag, so IDENTIFY_DEVICE on is what goes out."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(identify_help(c.inverted, c.identifying), QString::fromUtf8(c.expected));
  // The title depends on the state alone; inversion changes what is sent, not what the button does
  // for the user.
  EXPECT_EQ(identify_title(false), QStringLiteral("Identify"));
  EXPECT_EQ(identify_title(true), QStringLiteral("Stop Identify"));
}

TEST(HeaderTexts, IdsVersionsAndCategory) {
  EXPECT_EQ(hex4(1), QStringLiteral("0x0001"));
  EXPECT_EQ(hex4(0x0101), QStringLiteral("0x0101"));
  EXPECT_EQ(hex4(0xBEEF), QStringLiteral("0xBEEF"));
  // Four digits are a minimum, not a limit: a wider number keeps its fifth digit and is not cut to
  // 0x2345.
  EXPECT_EQ(hex4(0x12345), QStringLiteral("0x12345"));
  // The high byte is the major and the low byte the minor number, both in decimal without padding:
  // 0xFF0A splits into 255 and 10. The pairs hold ints, hence the cast in the loop.
  for (auto [version, text] :
       {std::pair{0x0100, "1.0"}, {0x0000, "0.0"}, {0x0102, "1.2"}, {0xFF0A, "255.10"}})
    EXPECT_EQ(rdm_version(static_cast<std::uint16_t>(version)), QString::fromLatin1(text));
  auto s = report_test::minimal_snapshot();
  // The numeric category is the fallback. It stays set when the name is added below, so the second
  // check shows that the name wins.
  s.identity.info.product_category.value = 0x0101;
  EXPECT_EQ(category_text(s), QStringLiteral("0x0101"));
  s.extras.product_category = "Fixture (moving yoke)";
  EXPECT_EQ(category_text(s), QStringLiteral("Fixture (moving yoke)"));
}

TEST(HeaderTexts, QuirkModelIsTheModelElseTheFileElseThisModel) {
  // The weaker source is kept while the stronger one is added, so these steps check precedence and
  // not just presence.
  knowledge::quirks::QuirkReport quirks;
  EXPECT_EQ(quirk_model(quirks), QStringLiteral("this model"));
  quirks.file = "acme-spot.json";
  EXPECT_EQ(quirk_model(quirks), QStringLiteral("acme-spot.json"));
  quirks.model = "Acme Spot 300";
  EXPECT_EQ(quirk_model(quirks), QStringLiteral("Acme Spot 300"));
}

TEST(HeaderTexts, TakenIsAMediumDateAndTimeWithSecondsInTheLocale) {
  // The zone is passed in, which keeps the result independent of the machine's own. The locale is
  // accepted with an underscore or a hyphen. Only the date's start and the time are compared,
  // because the separators around them come from the locale data.
  const std::uint64_t at = report_test::minimal_snapshot().taken_at_unix_ms;
  const QString us = taken_text(at, "en_US", "UTC");
  EXPECT_TRUE(us.startsWith(QStringLiteral("Mar 4, 2026"))) << us.toStdString();
  EXPECT_TRUE(us.contains(QStringLiteral("2:05:09"))) << us.toStdString();
  const QString gb = taken_text(at, "en-GB", "UTC");
  EXPECT_TRUE(gb.startsWith(QStringLiteral("4 Mar 2026"))) << gb.toStdString();
  EXPECT_TRUE(gb.contains(QStringLiteral("14:05:09"))) << gb.toStdString();
}

// The formats are kept between calls: each locale and zone keeps its own,
// whatever was asked in between.
TEST(HeaderTexts, TakenKeepsEachLocaleAndZoneApart) {
  // Tokyo is nine hours ahead of UTC, so 14:05:09 becomes 23:05:09, shown as 11:05:09 on a 12-hour
  // clock and still on the same day.
  const std::uint64_t at = report_test::minimal_snapshot().taken_at_unix_ms;
  const QString us = taken_text(at, "en_US", "UTC");
  const QString tokyo = taken_text(at, "en_US", "Asia/Tokyo");
  const QString gb = taken_text(at, "en-GB", "UTC");
  EXPECT_TRUE(tokyo.contains(QStringLiteral("11:05:09"))) << tokyo.toStdString();
  EXPECT_TRUE(tokyo.startsWith(QStringLiteral("Mar 4, 2026"))) << tokyo.toStdString();
  // Asked again after the other two: a format kept by locale alone would answer this call with
  // Tokyo's time.
  EXPECT_EQ(taken_text(at, "en_US", "UTC"), us);
  EXPECT_EQ(taken_text(at, "en-GB", "UTC"), gb);
  EXPECT_EQ(taken_text(at, "en_US", "Asia/Tokyo"), tokyo);
}

}  // namespace header_texts_test
}  // namespace veltrix::ui
