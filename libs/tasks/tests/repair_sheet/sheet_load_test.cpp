/*
 * Checks how load_run turns the report of a load run into the load part of a repair sheet. Small
 * builders make a report from a level, a held time, sensor movements and new status entries, and
 * the tests pass it in with time bounds, a list of wrongly described sensors and a locale. The
 * checks follow the result from the rounded summary sentence, through the times at which a run is
 * left out, to the order of the lines and the faults. The last test also writes the result as
 * JSON, reads it back and holds it against the written and read schemas.
 */
#include "veltrix/tasks/repair_sheet/sheet_load.hpp"

#include <gtest/gtest.h>

#include "veltrix/json/json.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/testing/json_schema_check.hpp"

namespace veltrix::tasks::repair_sheet {
namespace sheet_load_test {

using text::Message;
const text::Locale kEn;

// The caller states moved; it is not worked out from before and after, so a case has to keep them
// in step. The change is signed, so Fan going from 1200 to 1100 gives -100, and peak simply copies
// after.
load::SensorMovement movement(std::uint16_t sub, std::uint8_t number, const char* name,
                              const char* unit, double before, double after, bool moved) {
  return {.sub_device = sub,
          .number = number,
          .name = name,
          .unit = unit,
          .before = before,
          .after = after,
          .peak = after,
          .change = after - before,
          .moved = moved};
}

// Severity is fixed at Error, which the fault check in ReadingsAndFaults relies on. Pass
// std::nullopt as the message for an entry that has only its text.
findings::snapshot::StatusEntry status(std::uint16_t sub, std::optional<Message> message, std::string text) {
  findings::snapshot::StatusEntry e;
  e.severity = findings::assess::Severity::Error;
  e.sub_device = sub;
  e.message = std::move(message);
  e.text = std::move(text);
  return e;
}

// The default end time of 5000 reappears as ended_at_unix_ms in the JSON prefix checked by
// ReadingsAndFaults, so change both together.
load::LoadReport run(std::uint8_t level, double held_s, std::uint64_t ended_ms = 5000) {
  load::LoadReport r;
  r.level = level;
  r.held_s = held_s;
  r.ended_ms = ended_ms;
  return r;
}

std::vector<std::string> ids(const std::vector<text::Sentence>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.id());
  return out;
}

TEST(SheetLoad, Summary) {
  struct Case {
    std::uint8_t level;
    double held_s;
    const char* full;
    double percent, minutes, seconds;
    const char* text;
  };
  // Percent is level / 255 rounded to a whole number: 128 gives 50.2, so 50, and 200 gives 78.4,
  // so 78. The choice of minutes looks at the time before rounding: 89.6 s rounds to 90 seconds
  // but keeps minutes at 0, while exactly 90 s is 1.5 minutes and reads as 2. Halves go up, so
  // 60.5 s becomes 61. A time that rounds to 0 seconds gets its own wording.
  const Case cases[] = {
      {255, 300, "yes", 100, 5, 300, "Run with its output at full for 5 minutes."},
      {128, 89.6, "no", 50, 0, 90, "Run with its output at 50% for 90 seconds."},
      {64, 90, "no", 25, 2, 90, "Run with its output at 25% for 2 minutes."},
      {1, 0.4, "no", 0, 0, 0, "Run with its output at 0% for less than a second."},
      {200, 1.2, "no", 78, 0, 1, "Run with its output at 78% for 1 second."},
      {255, 60.5, "yes", 100, 0, 61, "Run with its output at full for 61 seconds."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = load_run(run(c.level, c.held_s), {}, {}, kEn);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->summary.message(), Message("repair-sheet-load")
                                          .arg("full", c.full)
                                          .arg("percent", c.percent)
                                          .arg("minutes", c.minutes)
                                          .arg("seconds", c.seconds));
    EXPECT_EQ(got->summary.text(), c.text);
  }
}

TEST(SheetLoad, Bounds) {
  struct Case {
    const char* name;
    std::uint64_t ended_ms;
    RepairBounds bounds;
    bool kept;
  };
  // The start is exclusive and the closing report inclusive: with a start of 1000, an end at 1000
  // is dropped and 1001 is kept, while with a close at 3000 an end at 3000 is kept and 3001
  // dropped. The closing time only limits a finished repair. The last row needs whole 64-bit
  // arithmetic, since its two times differ by 1 and would become equal as doubles.
  const Case cases[] = {
      {"start unknown", 10, {}, true},
      {"ended at the start", 1000, {.started_ms = 1000}, false},
      {"ended before the start", 999, {.started_ms = 1000}, false},
      {"ended just after the start", 1001, {.started_ms = 1000}, true},
      {"after the closing report, finished",
       3001,
       {.started_ms = 1000, .finished = true, .closed_ms = 3000},
       false},
      {"at the closing report, finished",
       3000,
       {.started_ms = 1000, .finished = true, .closed_ms = 3000},
       true},
      {"after the closing report, not finished",
       3001,
       {.started_ms = 1000, .finished = false, .closed_ms = 3000},
       true},
      {"times as unsigned", UINT64_MAX, {.started_ms = UINT64_MAX - 1}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = load_run(run(255, 60, c.ended_ms), c.bounds, {}, kEn);
    EXPECT_EQ(got.has_value(), c.kept);
    // A dropped run has no value to look into, so the end time is compared only for the kept ones.
    if (got) {
      EXPECT_EQ(got->ended_at_unix_ms, c.ended_ms);
    }
  }
}

TEST(SheetLoad, Lines) {
  struct Case {
    const char* name;
    std::vector<load::SensorMovement> movements;
    std::vector<findings::snapshot::StatusEntry> appeared;
    bool silent;
    std::vector<std::string> lines;
  };
  const auto still = movement(0, 1, "Temp", "°C", 30, 30, false);
  const auto fault = status(0, Message("status-overtemp").arg("d1", 1), "Overtemp");
  // Lines come in a fixed order: readings or the unchanged line, then silence, then faults.
  // Several still sensors share one unchanged line, which goes away once any sensor has moved. The
  // no-fault line needs both no fault and no silence, so a silent run without faults gets only the
  // silent line there.
  const Case cases[] = {
      {"nothing at all", {}, {}, false, {"repair-sheet-load-no-fault"}},
      {"two readings, none changed",
       {still, still},
       {},
       false,
       {"repair-sheet-load-unchanged", "repair-sheet-load-no-fault"}},
      {"silent, no fault",
       {still},
       {},
       true,
       {"repair-sheet-load-unchanged", "repair-sheet-load-silent"}},
      {"silent with a fault",
       {},
       {fault},
       true,
       {"repair-sheet-load-silent", "repair-sheet-load-faults"}},
      {"moved and a fault",
       {movement(0, 1, "Temp", "°C", 30, 36, true), still},
       {fault, fault},
       false,
       {"repair-sheet-load-reading", "repair-sheet-load-faults"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = run(255, 300);
    r.movements = c.movements;
    r.status_appeared = c.appeared;
    // Two silent events are recorded, yet the expected lists hold a single silent line, so repeats
    // must not add lines.
    if (c.silent) {
      r.events.push_back(poll::Event::record(1, poll::Delta(poll::DeviceSilent{}), kEn));
      r.events.push_back(poll::Event::record(2, poll::Delta(poll::DeviceSilent{}), kEn));
    }
    const auto got = load_run(r, {}, {}, kEn);
    ASSERT_TRUE(got);
    EXPECT_EQ(ids(got->lines), c.lines);
    EXPECT_EQ(got->faults.size(), c.appeared.size());
    // The faults line comes last whenever there is one, which is why back() finds it. Its count
    // includes repeats: the same fault given twice counts as 2.
    if (!c.appeared.empty()) {
      EXPECT_EQ(got->lines.back().args().at("count"), text::Arg(c.appeared.size()));
    }
  }
}

TEST(SheetLoad, ReadingsAndFaults) {
  auto r = run(255, 300);
  // Each movement takes a different path: a rise that needs rounding, a fall on a sub-device, a
  // moved sensor that is listed as wrongly described, and a still one.
  r.movements = {movement(0, 1, "Temp", "°C", 30.04, 36.25, true),
                 movement(2, 0, "Fan", "", 1200, 1100, true),
                 movement(3, 4, "Volts", "V", 0, 5, true),  // described wrongly
                 movement(0, 2, "Still", "V", 1, 1, false)};
  r.status_appeared = {
      status(0, Message("status-overtemp").arg("d1", 1), "Sensor 1 over temperature"),
      status(3, std::nullopt, "LAMP FAIL")};
  // The pairs are sub-device and sensor number. {3, 4} moved, so it gets a line without figures;
  // {0, 2} is listed too but did not move, so it adds nothing. That leaves three reading lines and
  // the faults line.
  const auto got = load_run(r, {}, {{3, 4}, {0, 2}}, kEn);
  ASSERT_TRUE(got);
  ASSERT_EQ(got->lines.size(), 4u);
  // Values are rounded to one decimal with halves going up: 30.04 becomes 30.0 and 36.25 becomes
  // 36.3. Sub-device 0 is the fixture itself, so the sentence has no module prefix, unlike the Fan
  // line below.
  EXPECT_EQ(got->lines[0].message(), Message("repair-sheet-load-reading")
                                         .arg("sub_device", 0)
                                         .arg("name", "Temp")
                                         .arg("unit", "°C")
                                         .arg("united", "yes")
                                         .arg("from", 30.0)
                                         .arg("to", 36.3)
                                         .arg("direction", "rose"));
  EXPECT_EQ(got->lines[0].text(), "Temp rose from 30 to 36.3 °C.");
  EXPECT_EQ(got->lines[1].message(), Message("repair-sheet-load-reading")
                                         .arg("sub_device", 2)
                                         .arg("name", "Fan")
                                         .arg("unit", "")
                                         .arg("united", "no")
                                         .arg("from", 1200.0)
                                         .arg("to", 1100.0)
                                         .arg("direction", "fell"));
  EXPECT_TRUE(got->lines[1].text().starts_with("Module 2: Fan fell from "));
  EXPECT_EQ(got->lines[2].message(),
            Message("repair-sheet-load-reading-unrated").arg("sub_device", 3).arg("name", "Volts"));
  EXPECT_EQ(got->lines[3].id(), "repair-sheet-load-faults");

  ASSERT_EQ(got->faults.size(), 2u);
  // Sub-device 0 turns into no sub-device in a fault, while 3 is kept as it is.
  EXPECT_EQ(got->faults[0].sub_device, std::nullopt);
  EXPECT_EQ(got->faults[0].section, findings::symptom::Section::Status);
  EXPECT_EQ(got->faults[0].severity, findings::assess::Severity::Error);
  EXPECT_EQ(got->faults[0].sentence,
            text::Sentence("status-overtemp", {{"d1", 1}}, "Sensor 1 over temperature"));
  EXPECT_EQ(got->faults[1].sub_device, 3);
  // An entry without a message still needs a sentence, so its raw text is wrapped in a general
  // message as the text argument.
  EXPECT_EQ(got->faults[1].sentence.message(),
            Message("report-fixture-status").arg("text", "LAMP FAIL"));
  EXPECT_EQ(got->faults[1].sentence.text(), "LAMP FAIL");
  EXPECT_FALSE(got->faults[1].seen);

  const std::string text = json::write(*got);
  EXPECT_TRUE(text.starts_with(R"({"ended_at_unix_ms":5000,"summary":{"id":"repair-sheet-load",)"))
      << text;
  const auto back = json::read<SheetLoad>(text);
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(*back, *got);
  const auto schema = json::schema_document<SheetLoad>(json::SchemaForm::Written);
  // The written form must list faults, while the read form accepts a sheet without them. The two
  // hand-written documents further down check both sides of that.
  EXPECT_EQ(schema.at("required"),
            nlohmann::json::array({"ended_at_unix_ms", "summary", "lines", "faults"}));
  // The skip ends the test here, so it comes after the checks that need no Python; those run on
  // every machine.
  if (!veltrix::testing::have_jsonschema()) GTEST_SKIP() << "python3-jsonschema is not installed";
  const std::string w = json::schema_text(schema);
  const std::string r_schema =
      json::schema_text(json::schema_document<SheetLoad>(json::SchemaForm::Read));
  // A trailing false marks a document that the schema has to refuse. The same text without faults
  // passes as read and must fail as written.
  EXPECT_EQ(veltrix::testing::check_schemas(
                {{"written", w, text},
                 {"read", r_schema, text},
                 {"no faults, read", r_schema,
                  R"({"ended_at_unix_ms":1,"summary":{"id":"a","args":{},"text":"t"},"lines":[]})"},
                 {"no faults, written", w,
                  R"({"ended_at_unix_ms":1,"summary":{"id":"a","args":{},"text":"t"},"lines":[]})",
                  false}}),
            "");
}

}  // namespace sheet_load_test
}  // namespace veltrix::tasks::repair_sheet
