/*
 * Renders messages for several locales and compares the complete output, so that wording, number
 * format, plural choice and unit conversion are pinned together. The locale tag decides how
 * numbers are written and whether Celsius values turn into Fahrenheit; the arguments decide which
 * variant of a message is used. Expected strings repeat the resource word for word, so a change of
 * wording there needs the same change here. The last test renders on two threads at once with
 * different locales.
 */
#include "veltrix/text/render.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "veltrix/text/sentence.hpp"

namespace veltrix::text {
namespace render_test {

// Meant for tags that should parse. If one does not, the failure is recorded and the default
// Locale returned, so the caller can go on without reading an empty result.
Locale locale(const char* tag) {
  auto l = Locale::parse(tag);
  EXPECT_TRUE(l) << tag;
  return l ? *l : Locale();
}

TEST(Render, ConvertsTemperaturesForFahrenheitLocales) {
  // The cases below keep pointers to these two locales, so both must outlive the table.
  const Locale en = locale("en");
  const Locale f = locale("en-US-u-mu-fahrenhe");
  struct Case {
    Message message;
    const Locale* locale;
    const char* text;
  };
  // Conversion is value × 9 / 5 + 32: 71 gives 159.8 and -10 gives 14, written without a fraction.
  // At most one decimal is seen: 21.25 is 70.25 and prints as 70.3. The status messages take d2 as
  // Celsius and ignore a unit argument, even K; the others go by unit, so 40 °C becomes 104 °F
  // while 40 V stays. Words in place of a reading, such as "cold", are not converted.
  const Case cases[] = {
      {Message("status-overtemp").arg("d1", 3).arg("d2", 71), &en,
       "Sensor 3 over temperature at 71 °C"},
      {Message("status-overtemp").arg("d1", 3).arg("d2", 71), &f,
       "Sensor 3 over temperature at 159.8 °F"},
      {Message("status-overtemp").arg("d1", 3).arg("d2", 71).arg("unit", "K"), &en,
       "Sensor 3 over temperature at 71 °C"},
      {Message("status-undertemp").arg("d1", 1).arg("d2", -10), &f,
       "Sensor 1 under temperature at 14 °F"},
      {Message("symptom-sensor").arg("name", "LED").arg("value", 40).arg("unit", "°C"), &f,
       "LED reads 104 °F, outside its normal range."},
      {Message("symptom-sensor").arg("name", "Mains").arg("value", 40).arg("unit", "V"), &f,
       "Mains reads 40 V, outside its normal range."},
      {Message("compare-sensor")
           .arg("sub_device", 0)
           .arg("name", "Head")
           .arg("from", 20.5)
           .arg("to", 21.25)
           .arg("unit", "°C")
           .arg("crossed", "no"),
       &f, "Head: 68.9 → 70.3 °F"},
      {Message("delta-sensor-severity")
           .arg("sub_device", 2)
           .arg("name", "Head")
           .arg("from", "ok")
           .arg("to", "warning")
           .arg("value", 100)
           .arg("unit", "°C"),
       &f, "sub-device 2 Head: OK → WARNING (212 °F)"},
      {Message("repair-sheet-load-reading")
           .arg("sub_device", 0)
           .arg("name", "Head")
           .arg("direction", "rose")
           .arg("from", "cold")
           .arg("to", 30)
           .arg("united", "yes")
           .arg("unit", "°C"),
       &f, "Head rose from cold to 86 °F."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.id());
    // A Sentence is used here rather than render because it keeps the arguments beside the text,
    // and both are checked.
    const Sentence s(c.message, *c.locale);
    EXPECT_EQ(s.text(), c.text);
    EXPECT_EQ(s.args(), c.message.args());  // the Celsius values are kept
  }
}

TEST(Render, FormatsNumbersForTheLocale) {
  struct Case {
    const char* tag;
    Arg value;
    const char* text;
  };
  const Case cases[] = {
      {"en", Arg(1234), "1,234"},
      {"en", Arg(1234.5), "1,234.5"},
      {"en", Arg(0.1), "0.1"},
      {"en", Arg(-3), "-3"},
      {"en", Arg(999), "999"},
      {"en", Arg(1e15), "1,000,000,000,000,000"},
      {"en", Arg(2.0), "2"},
      {"en", Arg(0.1234567891), "0.1234567891"},  // no rounding to six digits
      {"en", Arg(1e21), "1,000,000,000,000,000,000,000"},
      {"en-US-u-mu-fahrenhe", Arg(1234.5), "1,234.5"},
      {"de", Arg(1234.5), "1.234,5"},
      {"fr", Arg(-1234.5), "-1\u202f234,5"},
      {"en", Arg(std::nan("")), "NaN"},
      {"en", Arg(-std::numeric_limits<double>::infinity()), "-inf"},
      {"en", Arg("text"), "text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    // This message consists of its text argument alone, as the expected strings show, so the
    // number format can be seen with nothing around it.
    EXPECT_EQ(render("report-fixture-status", {{"text", c.value}}, locale(c.tag)), c.text);
  }
}

TEST(Render, SelectsPluralsAndKeysAsTheResourceSays) {
  const Locale en;
  // Holds a message with its arguments and the full text expected for it in English.
  struct Case {
    Message message;
    const char* text;
  };
  // The noun follows the plural category of the number: 1 and 1.0 take "channel", 0, 12 and 1.5
  // take "channels". Some arguments switch parts on or off instead: with unmarked 0 the "not
  // checked" part is gone, though "0 failed" is still written, and sub_device 0 writes no prefix
  // while 4 writes "sub-device 4: ". Words such as yes and no select too, so the description is
  // needed only when explained is yes.
  const Case cases[] = {
      {Message("config-no-address").arg("footprint", 1),
       "No DMX start address set, but the device uses 1 channel."},
      {Message("config-no-address").arg("footprint", 12),
       "No DMX start address set, but the device uses 12 channels."},
      {Message("config-no-address").arg("footprint", 0),
       "No DMX start address set, but the device uses 0 channels."},
      {Message("dmx-holding").arg("count", 1.0), "Holding 1 channel on the line."},
      {Message("dmx-holding").arg("count", 1.5), "Holding 1.5 channels on the line."},
      {Message("dmx-holding-fixture").arg("count", 1024.0).arg("uid", "7FF0:00000001"),
       "Holding 1,024 channels on 7FF0:00000001."},
      {Message("scan-complaint-not-filed").arg("count", 0),
       "The complaint was not filed: no fixture was scanned, and a complaint is about one unit. "
       "Scan that unit by its UID to file it."},
      {Message("walk-summary")
           .arg("count", 17)
           .arg("passed", 15)
           .arg("failed", 1)
           .arg("skipped", 1)
           .arg("unmarked", 0),
       "17 channels: 15 passed, 1 failed, 1 skipped."},
      {Message("walk-summary")
           .arg("count", 1)
           .arg("passed", 1)
           .arg("failed", 0)
           .arg("skipped", 0)
           .arg("unmarked", 2),
       "1 channel: 1 passed, 0 failed, 0 skipped, 2 not checked."},
      {Message("problem-refused")
           .arg("sub_device", 0)
           .arg("what", "DMX_START_ADDRESS")
           .arg("reason", "write_protect")
           .arg("name", "NR_WRITE_PROTECT")
           .arg("explained", "no"),
       "DMX_START_ADDRESS: refused — the setting is normally writable but is blocked at the moment "
       "(NR_WRITE_PROTECT)"},
      {Message("problem-refused")
           .arg("sub_device", 4)
           .arg("what", "DMX_START_ADDRESS")
           .arg("reason", "write_protect")
           .arg("name", "NR_WRITE_PROTECT")
           .arg("explained", "yes")
           .arg("description", "Locked"),
       "sub-device 4: DMX_START_ADDRESS: refused — the setting is normally writable but is blocked "
       "at the moment (NR_WRITE_PROTECT) (\"Locked\")"},
      {Message("nack-meaning").arg("reason", "other").arg("hex", "0x8001"), "NACK 0x8001"},
      {Message("widget-firmware").arg("major", 3).arg("minor", 2),
       "This widget runs firmware 3.2, the RDM sniffer build, which listens to a line but cannot "
       "ask it anything. Flash the DMX/RDM "
       "firmware (version 2) with Enttec's EMU tool once, and it stays."},
      {Message("identity-unregistered")
           .arg("labelled", "yes")
           .arg("id", "0x7A70")
           .arg("label", "Acme"),
       "Manufacturer ID 0x7A70 is registered to no one: “Acme” is the unit's own word, over an ID "
       "that is nobody's."},
      {Message("discovery-managed-proxy").arg("counted", "yes").arg("count", 1),
       "This device is a managed proxy representing 1 device — the fixtures behind it are "
       "discovered as their own UIDs."},
      {Message("discovery-managed-proxy").arg("counted", "no"),
       "This device is a managed proxy — the fixtures behind it are discovered as their own UIDs."},
      {Message("edit-refused")
           .arg("uid", "7FF0:00000001")
           .arg("setting", "address")
           .arg("error", "timed out"),
       "7FF0:00000001 refused the new DMX address — timed out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message.id());
    // The message renders itself for the locale here, without a Sentence in between.
    EXPECT_EQ(c.message.render(en), c.text);
  }
}

TEST(Render, WritesMissingIdsAndArgumentsIntoTheText) {
  // The fallback to the id does not depend on the locale, and the unused argument leaves no trace
  // in the text.
  for (const char* tag : {"en", "de", "en-US-u-mu-fahrenhe", "und"})
    EXPECT_EQ(render("no-such-message", {{"x", Arg(1)}}, locale(tag)), "no-such-message");
  // Only the missing value leaves a marker; the words and the unit around it are still written.
  EXPECT_EQ(render("status-overtemp", {{"d1", Arg(3)}}, Locale()),
            "Sensor 3 over temperature at {$d2} °C");
  // With no arguments at all each place shows its own name, so the reader can tell which value was
  // not given.
  EXPECT_EQ(render("status-unknown", {}, Locale()), "Status {$id} ({$d1}, {$d2})");
}

TEST(Render, FormatsNumbersPerThreadLocale) {
  // Each thread keeps its own formatter; neither sees the other's locale.
  std::string en_text, de_text;
  // The lambda captures nothing. Each thread gets its own tag and its own output string, so the
  // only state the two could share lies inside the rendering code.
  auto run = [](const char* tag, std::string& out) {
    const Locale l = locale(tag);
    // Repeating the call gives the two threads a chance to overlap. Each round overwrites out, so
    // the result of the last one is what gets compared.
    for (int i = 0; i < 200; ++i) out = render("report-fixture-status", {{"text", Arg(1234.5)}}, l);
  };
  // std::thread copies its arguments, so the strings have to be wrapped in std::ref for run to
  // write into them.
  std::thread a(run, "en", std::ref(en_text));
  std::thread b(run, "de", std::ref(de_text));
  // Both threads must have ended before their strings are read below, and a std::thread that is
  // destroyed while still joinable ends the program.
  a.join();
  b.join();
  EXPECT_EQ(en_text, "1,234.5");
  EXPECT_EQ(de_text, "1.234,5");
}

}  // namespace render_test
}  // namespace veltrix::text
