/*
 * Checks how a unit's stored history becomes a repair sheet: which records belong to the latest
 * repair, and what the sheet says of them. Most tests fill a UnitCaptures by hand and pass it to
 * build, with the shop and the writing time as arguments, so nothing there depends on a clock or a
 * disk. The last three write a Captures store instead and go through repair_sheet, gather and
 * gather_latest_repair. set_lifetime works on a sheet already built and changes its leaving
 * figures in place. The makers at the top share kUnit, and small millisecond times decide what
 * falls before, inside or after a repair.
 */
#include "veltrix/tasks/repair_sheet/build.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

#include "captures/stored_files.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/knowledge/quirks/as_known.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::tasks::repair_sheet {
namespace build_test {

using findings::assess::Finding;
using findings::assess::Severity;
using findings::snapshot::DiagnosticSnapshot;
using text::Message;
using text::Sentence;
using walk::Verdict;

// A default locale. The expected texts depend on it, down to the comma in 1,500.
const text::Locale kEn;
constexpr rdm::Uid kUnit{0x7FF1, 0x2A};

// raw is the value with its fraction dropped. A finding id adds a warning note under that id; the
// tests use the sensor-definition ids to make a sensor one that cannot be rated.
findings::snapshot::SensorReading sensor(std::uint8_t number, const char* name, double value,
                               const char* finding = nullptr) {
  findings::snapshot::SensorReading s;
  s.number = number;
  s.name = name;
  s.unit = "°C";
  s.value = value;
  s.raw = static_cast<std::int16_t>(value);
  if (finding) s.notes.emplace_back(Severity::Warning, finding, text::Args{}, "odd sensor");
  return s;
}

// A unit with one sensor, set to address 1 in personality 1, and a finding
// rated `severity` in its configuration.
DiagnosticSnapshot report(std::uint64_t taken, Severity severity = Severity::Ok) {
  DiagnosticSnapshot s;
  s.uid = kUnit;
  s.identity.uid = kUnit;
  s.taken_at_unix_ms = taken;
  // Agrees with the single sensor below, so an unchanged report has no gap in its sensor readings.
  // Tests that alter one of the two on its own create a gap.
  s.identity.info.sensor_count = 1;
  s.identity.info.model_id = 0x0101;
  s.sensors = {sensor(1, "Head", 40)};
  s.config.start_address = 1;
  s.config.footprint = 16;
  s.config.personality = 1;
  // The text holds the time taken, so a test can tell from the sheet which report a finding came
  // from. At the default severity, Ok, the sheet does not list it as found.
  s.config.findings = {
      Finding(severity, "config-address-fits", {}, "finding at " + std::to_string(taken))};
  s.rollup = severity;
  return s;
}

// An empty `before` stands for a counter whose old value was not read; the sheet's line then
// leaves out the old figure.
findings::finish::CounterReset reset(rdm::pid::config::Counter counter, std::optional<std::uint32_t> before) {
  findings::finish::CounterReset r;
  r.counter = counter;
  r.before = before;
  r.after = 0;
  return r;
}

findings::snapshot::SubDeviceReport module(std::uint16_t number,
                                 std::vector<findings::snapshot::SensorReading> sensors) {
  findings::snapshot::SubDeviceReport m;
  m.number = number;
  m.sensors = std::move(sensors);
  return m;
}

// The change is derived here, so before, after and change cannot disagree: 40 to 52 gives 12.
load::SensorMovement moved(std::uint8_t number, const char* name, const char* unit, double before,
                           double after) {
  load::SensorMovement m;
  m.number = number;
  m.name = name;
  m.unit = unit;
  m.before = before;
  m.after = after;
  m.change = after - before;
  m.moved = true;
  return m;
}

// Leaves `recorded` unset; the one test that needs the recorded line sets it on the finish itself.
findings::finish::FinishRecord finish_at(std::uint64_t t, std::vector<findings::finish::CounterReset> reset = {},
                               std::vector<Sentence> problems = {}) {
  findings::finish::FinishRecord f;
  f.uid = kUnit;
  f.finished_at_unix_ms = t;
  f.reset = std::move(reset);
  f.problems = std::move(problems);
  return f;
}

// `about` is the time of the report the note belongs to, if it names one. For symptoms, no list
// means the note says nothing of the complaint, while an empty list clears it.
stores::captures::RepairNote note(std::uint64_t written, std::string text,
                          std::optional<std::uint64_t> about = std::nullopt,
                          std::optional<std::vector<findings::symptom::Symptom>> symptoms = std::nullopt) {
  return {.uid = kUnit,
          .about_unix_ms = about,
          .written_at_unix_ms = written,
          .text = std::move(text),
          .symptoms = std::move(symptoms)};
}

// Channels are numbered from 1 in the order of the verdicts, and an empty verdict is a channel
// nobody marked.
walk::WalkRecord walked(std::uint64_t finished, std::vector<std::optional<Verdict>> verdicts,
                        bool incomplete = false) {
  walk::WalkRecord w;
  w.uid = kUnit;
  w.finished_at_unix_ms = finished;
  w.incomplete = incomplete;
  std::uint16_t channel = 1;
  for (const auto& v : verdicts) {
    walk::WalkedChannel c;
    c.channel = channel++;
    c.verdict = v;
    w.channels.push_back(std::move(c));
  }
  return w;
}

load::LoadReport load_ended(std::uint64_t ended) {
  load::LoadReport r;
  r.uid = kUnit;
  r.level = 255;
  // Five minutes at full level; the test of the summary's wording sets other figures.
  r.held_s = 300;
  r.ended_ms = ended;
  return r;
}

// Makes `checked` columns that were checked, then `other` skipped ones, with personalities
// counting from 1. With 3 and 1, personalities 1 to 3 are checked and 4 is skipped. The
// differences are numbered in their text, so their order can be compared.
sweep::SweepRecord sweep_ended(std::uint64_t ended, sweep::SweepCheck check, int checked, int other,
                               int differences, bool restored = true) {
  sweep::SweepRecord r;
  r.uid = kUnit;
  r.check = check;
  r.ended_at_unix_ms = ended;
  r.restored = restored;
  for (int i = 0; i < checked + other; ++i) {
    sweep::SweepColumn c;
    c.personality = static_cast<std::uint8_t>(i + 1);
    c.outcome = i < checked ? sweep::ColumnOutcome::Checked : sweep::ColumnOutcome::Skipped;
    r.columns.push_back(c);
  }
  for (int i = 0; i < differences; ++i) {
    sweep::SweepDifference d;
    d.kind = sweep::DifferenceKind::Line;
    d.personalities = {1};
    d.sentence = Sentence("sweep-differs", {}, "differs " + std::to_string(i));
    r.differences.push_back(d);
  }
  return r;
}

// Compares lines by id where the wording is not the point, so a change of phrase breaks fewer
// tests.
std::vector<std::string> ids(const std::vector<Sentence>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.id());
  return out;
}
std::vector<std::string> texts(const std::vector<stores::captures::RepairNote>& notes) {
  std::vector<std::string> out;
  for (const auto& n : notes) out.push_back(n.text);
  return out;
}
// The end time identifies a load run on the sheet, as the runs made by load_ended are otherwise
// equal.
std::vector<std::uint64_t> load_ends(const RepairSheet& sheet) {
  std::vector<std::uint64_t> out;
  for (const auto& l : sheet.under_load) out.push_back(l.ended_at_unix_ms);
  return out;
}
using Ids = std::vector<std::string>;

// A note alone is not enough: without a report there is nothing to open or close the sheet with.
TEST(RepairSheetBuild, NoReportsNoSheet) {
  UnitCaptures c;
  c.notes = {note(1, "a note")};
  EXPECT_FALSE(build(c, "Shop", 1, kEn));
}

TEST(RepairSheetBuild, OneReportNotFinished) {
  UnitCaptures c;
  c.reports = {report(1000, Severity::Warning)};
  const auto sheet = build(c, std::nullopt, 77, kEn);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->uid, kUnit);
  EXPECT_EQ(sheet->written_at_unix_ms, 77u);
  EXPECT_FALSE(sheet->finished);
  ASSERT_TRUE(sheet->opened);
  // With a single report and no finish, that report is both the opening and the closing one.
  EXPECT_EQ(*sheet->opened, sheet->closed);
  EXPECT_EQ(sheet->closed.taken_at_unix_ms, 1000u);
  EXPECT_EQ(ids(sheet->remarks), Ids{"repair-sheet-not-finished"});
  ASSERT_EQ(sheet->found.size(), 1u);
  EXPECT_EQ(sheet->found[0].sentence.text(), "finding at 1000");
  EXPECT_FALSE(sheet->found_none);
  EXPECT_TRUE(sheet->done.empty());
  // What was found is still outstanding, because the closing report is the same one.
  EXPECT_EQ(sheet->leaving.outstanding, sheet->found);
  EXPECT_EQ(sheet->leaving.rollup, Severity::Warning);
}

// The finish carries the same time as the only report, which makes that report the closing one. No
// earlier report is left to open the repair, so the sheet cannot say what was found.
TEST(RepairSheetBuild, OneReportClosingAFinish) {
  UnitCaptures c;
  c.reports = {report(2000)};
  const Sentence refused("finish-record-refused", {}, "refused");
  c.finishes = {finish_at(2000,
                          {reset(rdm::pid::config::Counter::LampHours, 1500),
                           reset(rdm::pid::config::Counter::LampStrikes, std::nullopt)},
                          {refused})};
  // One sensor on the root and no sub-devices, hence the singular "Its sensor reading was
  // recorded" below.
  c.finishes[0].recorded = findings::finish::Recorded{.root_sensors = 1, .sub_devices = 0};
  const auto sheet = build(c, std::nullopt, 1, kEn);
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->finished);
  EXPECT_FALSE(sheet->opened);
  // The sheet's own remark comes first and the finish record's problems follow as stored.
  EXPECT_EQ(sheet->remarks,
            (std::vector<Sentence>{Sentence(Message("repair-sheet-no-opening"), kEn), refused}));
  EXPECT_TRUE(sheet->found.empty());
  EXPECT_EQ(sheet->found_none, Sentence(Message("repair-sheet-found-no-opening"), kEn));
  ASSERT_EQ(ids(sheet->done),
            (Ids{"repair-sheet-reset", "repair-sheet-reset-unread", "repair-sheet-recorded"}));
  // The old figure is given when it was read before the reset; the lamp strikes, whose old value
  // is missing, get the shorter sentence.
  EXPECT_EQ(sheet->done[0].text(), "Lamp hours reset to 0 for the new lamp (was 1,500).");
  EXPECT_EQ(sheet->done[1].text(), "Lamp strikes reset to 0 for the new lamp.");
  EXPECT_EQ(sheet->done[2].text(),
            "Its sensor reading was recorded as it left, so the next service can tell what has "
            "changed since.");
}

// A second visit after a finished repair: what is timed at or before the
// earlier finish belongs to the earlier repair.
TEST(RepairSheetBuild, SecondVisitLeavesTheEarlierRepairOut) {
  // The finish at 2000 closes the first repair together with the reports at 1000 and 2000. The
  // second repair is opened by the report at 3000 and, so far, closed by the one at 4000.
  UnitCaptures c;
  c.reports = {report(1000, Severity::Error), report(2000), report(3000, Severity::Warning),
               report(4000)};
  c.finishes = {finish_at(2000)};
  // A note that names a report counts by that report's time: the one written at 2600 is about
  // 1900, so it goes with the earlier repair. The one at 2500 names none and counts by its own
  // time, although it predates the opening report.
  c.notes = {note(1500, "before"), note(2000, "at the finish"),
             note(2600, "about the old report", 1900), note(2500, "second visit")};
  // The failed walk and the first load end exactly at the earlier finish and are left out; the
  // boundary belongs to the earlier repair.
  c.walks = {walked(2000, {Verdict::Fail}), walked(3500, {Verdict::Pass, Verdict::Pass})};
  c.loads = {load_ended(2000), load_ended(3200)};
  const auto sheet = build(c, std::nullopt, 1, kEn);
  ASSERT_TRUE(sheet);
  // There is a finish on file, but it is older than the newest report, so this repair is still
  // open.
  EXPECT_FALSE(sheet->finished);
  ASSERT_TRUE(sheet->opened);
  EXPECT_EQ(sheet->opened->taken_at_unix_ms, 3000u);
  EXPECT_EQ(sheet->closed.taken_at_unix_ms, 4000u);
  EXPECT_EQ(ids(sheet->remarks), Ids{"repair-sheet-not-finished"});
  EXPECT_EQ(texts(sheet->notes), Ids{"second visit"});
  ASSERT_EQ(sheet->found.size(), 1u);
  // Findings come from the opening report of this repair, not from the error in the first repair.
  EXPECT_EQ(sheet->found[0].sentence.text(), "finding at 3000");
  EXPECT_EQ(ids(sheet->checked), Ids{"repair-sheet-walk"});
  EXPECT_EQ(sheet->checked[0].text(), "2 of the 2 channels checked by eye worked as they should.");
  EXPECT_EQ(load_ends(*sheet), std::vector<std::uint64_t>{3200});
}

// A finished repair whose newest report is its closing one: checks that ended
// after it are left out, a note written after it is kept.
TEST(RepairSheetBuild, FinishedRepairEndsAtItsClosingReport) {
  UnitCaptures c;
  c.reports = {report(1000), report(3000)};
  c.finishes = {finish_at(3000)};
  // The walk at 3001 is one millisecond past the closing report and must not replace the passed
  // one, though it is newer.
  c.walks = {walked(2000, {Verdict::Pass}), walked(3001, {Verdict::Fail})};
  c.loads = {load_ended(2500), load_ended(3000), load_ended(3001)};
  // The note at 5000 shows that notes have no upper limit. The one at 900 comes before the opening
  // report, yet no earlier finish cuts it off, so its symptoms still set the complaint.
  c.notes = {note(5000, "  sent back with a new lamp \n"),
             note(900, "", std::nullopt, std::vector{findings::symptom::Symptom::Dim})};
  const auto sheet = build(c, std::nullopt, 1, kEn);
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->finished);
  ASSERT_TRUE(sheet->opened);
  EXPECT_EQ(sheet->opened->taken_at_unix_ms, 1000u);
  EXPECT_TRUE(sheet->remarks.empty());
  EXPECT_EQ(sheet->checked[0].text(), "The one channel checked by eye worked as it should.");
  // The closing time itself counts: 2500 and 3000 stay, 3001 goes.
  EXPECT_EQ(load_ends(*sheet), (std::vector<std::uint64_t>{2500, 3000}));
  // The text is kept with its spaces and line feed. The second note has no text, so it is not
  // listed.
  EXPECT_EQ(texts(sheet->notes), Ids{"  sent back with a new lamp \n"});
  // Nothing found in either report: said so, with no gaps to point at.
  EXPECT_EQ(sheet->found_none,
            Sentence(Message("repair-sheet-found-nothing").arg("gaps", false), kEn));
  // The complaint note set nothing text-wise; its symptoms are read across both reports.
  ASSERT_EQ(sheet->complaint.size(), 1u);
  EXPECT_EQ(sheet->complaint[0].symptom, findings::symptom::Symptom::Dim);
}

// The finish at 1000 ends a first repair, which takes the note at 900 and its symptom with it. The
// repair at hand has the single report at 3000.
TEST(RepairSheetBuild, ComplaintIsTheLastKeptNoteThatSetsOne) {
  UnitCaptures c;
  c.reports = {report(1000), report(3000)};
  c.finishes = {finish_at(1000)};
  c.notes = {note(900, "", std::nullopt, std::vector{findings::symptom::Symptom::Dim}),
             note(2000, "", std::nullopt,
                  std::vector{findings::symptom::Symptom::Flickers, findings::symptom::Symptom::Overheats}),
             note(2100, "only words")};
  auto sheet = build(c, std::nullopt, 1, kEn);
  ASSERT_TRUE(sheet);
  // The note at 2000 sets two symptoms and their order is kept. The later note at 2100 has no
  // symptom list, so it leaves the complaint as it was.
  ASSERT_EQ(sheet->complaint.size(), 2u);
  EXPECT_EQ(sheet->complaint[0].symptom, findings::symptom::Symptom::Flickers);
  EXPECT_EQ(texts(sheet->notes), Ids{"only words"});
  // A cleared complaint (an empty list) wins over an earlier one.
  c.notes.push_back(note(2200, "", std::nullopt, std::vector<findings::symptom::Symptom>{}));
  sheet = build(c, std::nullopt, 1, kEn);
  EXPECT_TRUE(sheet->complaint.empty());
}

TEST(RepairSheetBuild, LastWalkOfTheRepairReadForTheCustomer) {
  // Short names keep the verdict lists below readable; the last one, left empty, is an unmarked
  // channel.
  const auto P = std::optional<Verdict>(Verdict::Pass);
  const auto F = std::optional<Verdict>(Verdict::Fail);
  const auto S = std::optional<Verdict>(Verdict::Skip);
  const std::optional<Verdict> U;
  struct Case {
    const char* what;
    walk::WalkRecord walk;
    std::vector<std::string> lines;
  };
  // Seven channels: 1 and 5 passed, 2 failed, 3 was skipped, and 4, 6 and 7 are unmarked. That
  // gives 2 of 3 checked, as the skipped one counts neither as checked nor as not looked at, and 3
  // channels not looked at.
  auto named_fail = walked(10, {P, F, S, U, P, U, U}, true);
  named_fail.channels[1].name = "Tilt";
  named_fail.channels[1].note = "sticks at the top";
  auto noted = walked(10, {F, F});
  noted.channels[1].note = "dead";
  const Case cases[] = {
      {"all skipped", walked(10, {S, S, U}, true), {}},
      {"nothing marked", walked(10, {U, U}), {}},
      {"incomplete, 2 passed, 1 failed, 1 skipped, 3 unmarked",
       named_fail,
       {"2 of the 3 channels checked by eye worked as they should.",
        "Tilt did not work as it should: “sticks at the top”",
        "The check by eye was cut off before it was finished: 3 channels were not looked at."}},
      {"complete with an unmarked channel tells nothing of it",
       walked(10, {P, U}),
       {"The one channel checked by eye worked as it should."}},
      {"failures without names",
       noted,
       {"0 of the 2 channels checked by eye worked as they should.",
        "Channel 1 did not work as it should.", "Channel 2 did not work as it should: “dead”"}},
  };
  for (const auto& c : cases) {
    UnitCaptures captures;
    captures.reports = {report(100)};
    // A failed walk at 5 stands before each case's walk at 10. It must not show, even when the
    // later walk has nothing to tell: the sheet does not fall back to it.
    captures.walks = {walked(5, {F}), c.walk};
    const auto sheet = build(captures, std::nullopt, 1, kEn);
    ASSERT_TRUE(sheet);
    std::vector<std::string> got;
    for (const auto& s : sheet->checked) got.push_back(s.text());
    EXPECT_EQ(got, c.lines) << c.what;
  }
}

TEST(RepairSheetBuild, NotCoveredByTheClosingReport) {
  struct Case {
    const char* what;
    std::function<void(DiagnosticSnapshot&)> change;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"all read", [](DiagnosticSnapshot&) {}, {}},
      {"declares 4, answered for 3",
       [](DiagnosticSnapshot& s) {
         // Four declared and three answered leaves one, which takes the singular sentence.
         s.identity.info.sensor_count = 4;
         s.sensors = {sensor(1, "A", 1), sensor(2, "B", 1), sensor(3, "C", 1)};
       },
       {"One of the 4 sensors the unit counts gave no reading, so it is not on this sheet."}},
      {"declares 3, answered for 1",
       [](DiagnosticSnapshot& s) { s.identity.info.sensor_count = 3; },
       {"2 of the 3 sensors the unit counts gave no reading, so they are not on this sheet."}},
      {"no sensors at all",
       [](DiagnosticSnapshot& s) {
         // Both the declared count and the list are emptied. With the count left at 1, the sheet
         // would have a missing reading to report instead.
         s.identity.info.sensor_count = 0;
         s.sensors.clear();
       },
       {"The unit reports no sensors, so there are no temperature, fan or power readings to judge "
        "it by."}},
      {"declares none, sensors on a module",
       [](DiagnosticSnapshot& s) {
         // The root declares no sensors, but a module has one, so the sentence about a unit
         // without sensors would be wrong and no line is expected.
         s.identity.info.sensor_count = 0;
         s.sensors.clear();
         s.sub_devices.push_back(module(2, {sensor(1, "Volts", 1)}));
       },
       {}},
      {"unrated on the root and a module, then the status queue out of time",
       [](DiagnosticSnapshot& s) {
         // The name is blank, so the sentence uses the number 7. Root sensors come first, then
         // modules under their number, then the status queue.
         s.sensors = {sensor(7, "  ", -3, "sensor-definition-limits")};
         s.sub_devices.push_back(
             module(2, {sensor(1, "Fan", 12, "sensor-definition-unit"), sensor(2, "Ok", 1)}));
         // The flag picks the reason: true for a check that ran out of time, false for a unit that
         // did not answer.
         s.status_unread = findings::snapshot::StatusUnread::make(true, kEn);
       },
       {"Its sensor 7 sent -3, which could not be rated: the unit describes this sensor in a way "
        "that cannot be right, so there is no normal range to judge it by.",
        "Module 2: Its sensor “Fan” sent 12, which could not be rated: the unit describes this "
        "sensor in a way that cannot be right, so there is no normal range to judge it by.",
        "The unit's fault messages were not asked for, because the check ran out of time, so a "
        "fault it is holding would not show on this sheet."}},
      {"status queue not given",
       [](DiagnosticSnapshot& s) { s.status_unread = findings::snapshot::StatusUnread::make(false, kEn); },
       {"The unit did not give its fault messages when asked, so a fault it is holding would not "
        "show on this sheet."}},
  };
  for (const auto& c : cases) {
    UnitCaptures captures;
    captures.reports = {report(100), report(200)};
    // Changes the second report alone, since it is the closing report whose gaps are told.
    c.change(captures.reports[1]);
    const auto sheet = build(captures, std::nullopt, 1, kEn);
    ASSERT_TRUE(sheet);
    std::vector<std::string> got;
    for (const auto& s : sheet->not_covered) got.push_back(s.text());
    EXPECT_EQ(got, c.lines) << c.what;
    ASSERT_TRUE(sheet->found_none) << c.what;
    // Both reports are rated Ok, so nothing was found in any case. The `gaps` argument must be
    // true exactly when there are lines above, so that the sentence can point at them.
    EXPECT_EQ(sheet->found_none->message(),
              Message("repair-sheet-found-nothing").arg("gaps", !c.lines.empty()))
        << c.what;
  }
}

TEST(RepairSheetBuild, WhatChangedBetweenOpeningAndClosing) {
  UnitCaptures c;
  c.reports = {report(100), report(200)};
  // Both names refer into c.reports, so the vector must not grow while they are in use. They are
  // changed again further down and the sheet is built anew.
  auto& opening = c.reports[0];
  auto& closing = c.reports[1];
  opening.identity.software_version_label = rdm::pid::text::Text{"1.2", std::nullopt};
  closing.identity.software_version_label = rdm::pid::text::Text{"1.4", std::nullopt};
  // The spaces around the name are trimmed on the sheet. The closing report has no name for its
  // personality, so the number 3 stands in: "from 16 bit to 3".
  opening.config.personality_name = " 16 bit ";
  closing.config.personality = 3;
  closing.config.start_address = 0xFFFF;
  closing.config.footprint = 0;
  auto sheet = build(c, std::nullopt, 1, kEn);
  ASSERT_TRUE(sheet);
  EXPECT_EQ(ids(sheet->done),
            (Ids{"repair-sheet-firmware", "repair-sheet-personality", "repair-sheet-address"}));
  EXPECT_EQ(sheet->done[0].text(), "Firmware updated from 1.2 to 1.4.");
  EXPECT_EQ(sheet->done[1].text(), "DMX mode changed from 16 bit to 3.");
  EXPECT_EQ(sheet->done[2].text(), "DMX address changed from 1 to 65,535.");
  EXPECT_EQ(sheet->unit.firmware, "1.4");
  EXPECT_EQ(sheet->unit.personality, "3");
  // The address change is told with its raw value, 65,535, but the unit's own address stays empty,
  // because a footprint of 0 leaves nothing to address.
  EXPECT_EQ(sheet->unit.dmx_address, std::nullopt);

  // Personality 0 on one side: no mode line; one firmware label missing: no firmware line.
  closing.config.personality = 0;
  opening.identity.software_version_label.reset();
  // Back to the opening value, so no address line either and the list of work done is empty.
  closing.config.start_address = 1;
  sheet = build(c, std::nullopt, 1, kEn);
  EXPECT_TRUE(sheet->done.empty());
  EXPECT_EQ(sheet->unit.personality, std::nullopt);
  EXPECT_EQ(sheet->unit.dmx_address, std::nullopt);  // still no footprint
}

TEST(RepairSheetBuild, UnitAsItLeaves) {
  struct Case {
    const char* what;
    std::optional<std::string> opening_serial, closing_serial;
    bool opening_blank, closing_blank;
    std::optional<std::string> serial;
    bool blank;
  };
  // The closing report answers first, whether with a serial number or with a blank one. The
  // opening report counts when the closing one has neither. So A1 is used over nothing, but not
  // over a blank answer.
  const Case cases[] = {
      {"none on record", {}, {}, false, false, {}, false},
      {"the closing report's", "A1", "B2", false, false, "B2", false},
      {"the opening report's when the closing has none", "A1", {}, false, false, "A1", false},
      {"a blank answer on closing wins over the opening serial", "A1", {}, false, true, {}, true},
      {"a blank answer on opening", {}, {}, true, false, {}, true},
  };
  for (const auto& c : cases) {
    UnitCaptures captures;
    captures.reports = {report(100), report(200)};
    captures.reports[0].extras.serial_number = c.opening_serial;
    captures.reports[0].extras.serial_number_blank = c.opening_blank;
    captures.reports[1].extras.serial_number = c.closing_serial;
    captures.reports[1].extras.serial_number_blank = c.closing_blank;
    const auto sheet = build(captures, std::nullopt, 1, kEn);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->unit.serial, c.serial) << c.what;
    // A blank answer is not the same as no answer: the flag keeps them apart, as the serial is
    // empty in both.
    EXPECT_EQ(sheet->unit.serial_blank, c.blank) << c.what;
  }

  UnitCaptures captures;
  captures.reports = {report(100)};
  auto& r = captures.reports[0];
  r.manufacturer = "Acme";
  r.identity.model_description = rdm::pid::text::Text{"Spot 1", std::vector<std::uint8_t>{'S'}};
  r.identity.device_label = rdm::pid::text::Text{"Stage left", std::nullopt};
  r.config.start_address = 101;
  r.counters.lamp_hours = 12;
  // The shop text is trimmed at both ends, and one with nothing but white space counts as not
  // given. The line feed between the two lines of the third case stays.
  const struct {
    std::optional<std::string_view> shop;
    std::optional<std::string> want;
  } shops[] = {{std::nullopt, std::nullopt},
               {" \n\t ", std::nullopt},
               {"\n Lamp & Co\nLeeds \n", "Lamp & Co\nLeeds"}};
  for (const auto& s : shops) {
    const auto sheet = build(captures, s.shop, 1, kEn);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->shop, s.want);
    EXPECT_EQ(sheet->unit.manufacturer, "Acme");
    EXPECT_EQ(sheet->unit.model, "Spot 1");
    EXPECT_EQ(sheet->unit.label, "Stage left");
    // What the report does not hold stays empty on the sheet instead of becoming an empty string
    // or a zero; the device hours below behave alike.
    EXPECT_EQ(sheet->unit.firmware, std::nullopt);
    EXPECT_EQ(sheet->unit.dmx_address, 101);
    EXPECT_EQ(sheet->unit.personality, "1");
    EXPECT_EQ(sheet->leaving.lamp_hours, 12u);
    EXPECT_EQ(sheet->leaving.device_hours, std::nullopt);
  }
}

// Load runs use the sensors unrated in any report of the repair.
TEST(RepairSheetBuild, LoadRunsNameUnratedSensorsOfAnyReport) {
  UnitCaptures c;
  c.reports = {report(100), report(200)};
  // Sensor 1 is unrated in the opening report and normal in the closing one, so a look at the
  // closing report alone would miss it.
  c.reports[0].sensors = {sensor(1, "Head", 40, "sensor-definition-limits")};
  auto run = load_ended(150);
  // 128 of 255 is 50.2 percent, told as 50%. The 100 seconds are 1.67 minutes, told as 2.
  run.level = 128;
  run.held_s = 100;
  // The second sensor shows the rounding to one decimal: 41.26 becomes 41.3 and 38.94 becomes
  // 38.9. As the value went down, the sentence says "fell".
  run.movements = {moved(1, "Head", "°C", 40, 52), moved(2, "Fan", "rpm", 41.26, 38.94)};
  c.loads = {run};
  const auto sheet = build(c, std::nullopt, 1, kEn);
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->under_load.size(), 1u);
  const auto& load = sheet->under_load[0];
  EXPECT_EQ(load.summary.text(), "Run with its output at 50% for 2 minutes.");
  // The unrated sensor gets its own kind of line, in the order of the movements, and the line that
  // no fault came up closes the list.
  ASSERT_EQ(ids(load.lines), (Ids{"repair-sheet-load-reading-unrated", "repair-sheet-load-reading",
                                  "repair-sheet-load-no-fault"}));
  EXPECT_EQ(load.lines[1].text(), "Fan fell from 41.3 to 38.9 rpm.");
}

// Every sweep of the repair, oldest first, its differences as stored; the
// remark that one could not put the unit back comes once, after the finish's
// problems.
TEST(RepairSheetBuild, SweepsOfTheRepair) {
  UnitCaptures c;
  c.reports = {report(100), report(1000), report(3000)};
  const Sentence problem("finish-record-refused", {}, "refused");
  // The finish at 500 ends an earlier repair and the one at 3000 closes this one, so sweeps count
  // when they end after 500 and no later than 3000.
  c.finishes = {finish_at(500), finish_at(3000, {}, {problem})};
  // The first sweep ends at 500 and the last at 3001, so both fall outside. Of the three between,
  // those at 1500 and 2500 could not put the unit back.
  c.sweeps = {sweep_ended(500, sweep::SweepCheck::Load, 2, 0, 0, false),
              sweep_ended(1500, sweep::SweepCheck::Snapshot, 3, 1, 1, false),
              sweep_ended(2000, sweep::SweepCheck::Load, 1, 2, 0),
              sweep_ended(2500, sweep::SweepCheck::Walk, 4, 0, 2, false),
              sweep_ended(3001, sweep::SweepCheck::Snapshot, 2, 0, 0)};
  const auto sheet = build(c, std::nullopt, 1, kEn);
  ASSERT_TRUE(sheet);
  std::vector<std::string> got;
  for (const auto& s : sheet->swept) got.push_back(s.summary.text());
  // The sentences count checked columns, not skipped ones: 3 of 4 in the first. The second sweep
  // checked one mode of three, so it makes no claim about differences between modes.
  EXPECT_EQ(
      got,
      (Ids{"Its report read in each of 3 DMX modes; one thing differs between them:",
           "Run with its output up in one of its DMX modes.",
           "Each channel checked by eye in each of 4 DMX modes; 2 things differ between them:"}));
  EXPECT_EQ(sheet->swept[0].ended_at_unix_ms, 1500u);
  // The message arguments are compared too, since the text alone would not show that the count is
  // a number and the check a key.
  EXPECT_EQ(
      sheet->swept[0].summary.message(),
      Message("repair-sheet-sweep").arg("check", "snapshot").arg("count", 3).arg("differences", 1));
  EXPECT_EQ(sheet->swept[2].differences, c.sweeps[3].differences);
  // Two sweeps left the unit changed, yet the remark stands once, after the problem from the
  // finish record.
  EXPECT_EQ(
      sheet->remarks,
      (std::vector<Sentence>{problem, Sentence(Message("repair-sheet-sweep-not-restored"), kEn)}));

  // All restored: no remark.
  c.sweeps = {sweep_ended(2000, sweep::SweepCheck::Load, 2, 0, 0)};
  const auto restored = build(c, std::nullopt, 1, kEn);
  EXPECT_EQ(restored->remarks, std::vector<Sentence>{problem});
  // With two modes checked and no difference, the sentence can say that they behaved the same.
  EXPECT_EQ(restored->swept[0].summary.text(),
            "Run with its output up in each of 2 DMX modes; it behaved the same in all of them.");
}

TEST(RepairSheetBuild, LifetimeFiguresReplaceResetCounters) {
  UnitCaptures c;
  c.reports = {report(100), report(200)};
  auto& closing = c.reports[1];
  closing.counters.lamp_hours = 7;
  closing.counters.device_hours = 5000;
  // Put on the closing report alone, beside a lamp counter of 7 that is far below it, as after a
  // reset.
  closing.sensors.push_back(sensor(2, "Lamp Lifetime", 2104));
  auto sheet = build(c, std::nullopt, 1, kEn);
  ASSERT_TRUE(sheet);

  // Left empty for the first call, then filled; the same sheet is passed both times.
  knowledge::quirks::ProfileLibrary models;
  // No model file for the unit: nothing changes.
  set_lifetime(*sheet, c.reports, models, kEn);
  EXPECT_EQ(sheet->leaving.lamp_hours, 7u);
  EXPECT_FALSE(sheet->leaving.lifetime);

  knowledge::profile::FixtureProfile model;
  // The manufacturer comes from the uid and the model number equals the one report() sets. Should
  // either differ, the profile would not belong to this unit and the figures would stay as they
  // are.
  model.manufacturer_id = kUnit.manufacturer_id;
  model.model_id = 0x0101;
  // Says that sensor 2 holds the total of the lamp hours, which is what lets its value take the
  // counter's place.
  model.sensors.push_back(
      {.number = 2,
       .name = "Lamp Lifetime",
       .total = knowledge::profile::SensorTotal{knowledge::profile::TotalOf(knowledge::profile::KnownTotalOf::LampHours),
                                     "compared on three units"}});
  models.insert({.profile = model, .file = "acme/spot.json"});
  set_lifetime(*sheet, c.reports, models, kEn);
  // The sensor's 2104 replaces the 7. The device hours stay at 5000, because the model names no
  // sensor for them.
  EXPECT_EQ(sheet->leaving.lamp_hours, 2104u);
  EXPECT_EQ(sheet->leaving.device_hours, 5000u);
  ASSERT_TRUE(sheet->leaving.lifetime);
  ASSERT_EQ(sheet->leaving.lifetime->size(), 1u);
  // The replaced counter value is not lost: it moves into the sentence as `reported`.
  EXPECT_EQ((*sheet->leaving.lifetime)[0].message(),
            Message("repair-sheet-lifetime").arg("counter", "lamp_hours").arg("reported", 7));
  EXPECT_EQ((*sheet->leaving.lifetime)[0].text(),
            "Lamp hours are the unit's lifetime count. Its own lamp-hours counter, reset at some "
            "point, reads 7.");
}

// The whole road over a store on disk: reports read oldest first (one that
// does not read left out), notes, finishes, walks, loads and sweeps listed.
TEST(RepairSheetBuild, FromTheCapturesStore) {
  testing::TempDir dir;
  const stores::captures::Captures store(dir.path());
  // A store without a report for the unit gives no sheet, as build does for captures without
  // reports.
  EXPECT_FALSE(repair_sheet(store, kUnit, std::nullopt, {}, kEn));

  ASSERT_TRUE(store.save_snapshot(report(1'700'000'000'000, Severity::Error)));
  auto closing = report(1'700'000'100'000);
  // Zero is a reading, not a gap, and has to reach the leaving figures as 0.
  closing.counters.lamp_hours = 0;
  ASSERT_TRUE(store.save_snapshot(closing));
  // JSON cut off in the middle, under a snapshot's name. It must cost the sheet one remark, not
  // the whole sheet.
  stores::captures::test::write_text(store.unit_folder(kUnit) / "20231114T221330Z-snapshot.json",
                             "{\"taken");
  // The finish has the closing report's time, 100 seconds after the opening one. The walk, load
  // and sweep at 50, 60 and 70 seconds fall between the two.
  ASSERT_TRUE(store.save_finish(
      finish_at(1'700'000'100'000, {reset(rdm::pid::config::Counter::LampHours, 1800)})));
  ASSERT_TRUE(store.add_note_with(kUnit, 1'700'000'000'000, "Lamp flickers when hot",
                                  std::vector{findings::symptom::Symptom::Flickers}));
  ASSERT_TRUE(store.save_walk(walked(1'700'000'050'000, {Verdict::Pass, Verdict::Pass})));
  ASSERT_TRUE(store.save_load(load_ended(1'700'000'060'000)));
  ASSERT_TRUE(
      store.save_sweep(sweep_ended(1'700'000'070'000, sweep::SweepCheck::Snapshot, 2, 0, 1)));

  const auto sheet = repair_sheet(store, kUnit, "Lamp & Co", {}, kEn);
  ASSERT_TRUE(sheet);
  // repair_sheet takes the writing time itself, so the test can give no more than a lower bound.
  EXPECT_GT(sheet->written_at_unix_ms, 1'700'000'100'000u);
  EXPECT_TRUE(sheet->finished);
  ASSERT_TRUE(sheet->opened);
  EXPECT_EQ(sheet->opened->taken_at_unix_ms, 1'700'000'000'000u);
  EXPECT_EQ(sheet->closed.taken_at_unix_ms, 1'700'000'100'000u);
  EXPECT_EQ(texts(sheet->notes), Ids{"Lamp flickers when hot"});
  ASSERT_EQ(sheet->complaint.size(), 1u);
  EXPECT_EQ(sheet->complaint[0].symptom, findings::symptom::Symptom::Flickers);
  // The two reports have equal settings, so the counter reset is the one thing done.
  EXPECT_EQ(ids(sheet->done), Ids{"repair-sheet-reset"});
  EXPECT_EQ(sheet->found.size(), 1u);
  EXPECT_EQ(sheet->found[0].severity, Severity::Error);
  EXPECT_EQ(ids(sheet->checked), Ids{"repair-sheet-walk"});
  EXPECT_EQ(load_ends(*sheet), std::vector<std::uint64_t>{1'700'000'060'000});
  ASSERT_EQ(sheet->swept.size(), 1u);
  EXPECT_EQ(sheet->swept[0].ended_at_unix_ms, 1'700'000'070'000u);
  EXPECT_EQ(sheet->leaving.lamp_hours, 0u);
  EXPECT_EQ(sheet->shop, "Lamp & Co");
  ASSERT_FALSE(sheet->remarks.empty());
  // The remark on unreadable files stands last. One file gives the singular "was left out".
  EXPECT_EQ(sheet->remarks.back().text(),
            "Some of this unit's history could not be read: 1 file in its folder was left out of this "
            "sheet and kept as found.");
}

// A note and a finish record cut short: the sheet says some history is
// missing (and how many files), and both files stay as they were.
TEST(RepairSheetBuild, UnreadableHistoryIsSaidOnTheSheet) {
  testing::TempDir dir;
  const stores::captures::Captures store(dir.path());
  ASSERT_TRUE(store.save_snapshot(report(1'700'000'000'000, Severity::Error)));
  const auto note = store.unit_folder(kUnit) / "20231114T221400Z-note.json";
  const auto finish = store.unit_folder(kUnit) / "20231114T221500Z-finish.json";
  // Neither file is a snapshot, so this covers unreadable files of two other kinds, counted
  // together as 2.
  stores::captures::test::write_text(note, "{\"uid\": \"7FF1:0000");
  stores::captures::test::write_text(finish, "[1, 2");
  const auto sheet = repair_sheet(store, kUnit, std::nullopt, {}, kEn);
  ASSERT_TRUE(sheet);
  ASSERT_FALSE(sheet->remarks.empty());
  EXPECT_EQ(sheet->remarks.back(), Sentence(Message("repair-sheet-history-unreadable").arg("files", 2), kEn));
  EXPECT_EQ(sheet->remarks.back().text(),
            "Some of this unit's history could not be read: 2 files in its folder were left out of this "
            "sheet and kept as found.");
  // Read back as plain bytes to show that neither file was rewritten, completed or moved away.
  std::ifstream kept_note(note, std::ios::binary), kept_finish(finish, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept_note), {}), "{\"uid\": \"7FF1:0000");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept_finish), {}), "[1, 2");
}


// The sheet's captures read each stored snapshot once and keep the latest
// repair's reports alone, and the sheet stands as the one built from every
// report read whole: stores of random visits (times that tie, finishes at a
// report's time or between, notes, a snapshot that does not read), the
// sheet's document compared as written.
TEST(RepairSheetBuild, TheLatestRepairReadOnceGivesTheSheetOfEveryReport) {
  // The seed is the only source of chance and is shown on failure, so a failing store can be built
  // again. Each pick draws from the same sequence, so adding or removing one changes what every
  // later draw in that store gives.
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    // Gives 0 up to below - 1, so `below` must be at least 1: pick(4) gives 0 to 3.
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    testing::TempDir dir;
    const stores::captures::Captures store(dir.path());
    std::vector<std::uint64_t> times;
    // Between 1 and 25 visits, at least one so that there is a sheet to build. The count is drawn
    // once, in the loop's opening part, not at each turn.
    for (int visit = 0, visits = 1 + pick(25); visit < visits; ++visit) {
      // Whole seconds, some shared: file names tie and take a number.
      const std::uint64_t taken = 1'700'000'000'000 + 1000 * static_cast<std::uint64_t>(pick(40));
      times.push_back(taken);
      auto r = report(taken, static_cast<Severity>(pick(3)));
      r.sensors[0].value = pick(90);
      // Some say what the one before said; some sensors cannot be rated.
      if (pick(3) == 0) r.config.findings[0].text = "the same finding";
      // The text and the id are changed independently, so two reports may share one, both or
      // neither.
      if (pick(2) == 0) r.config.findings[0].id = "config-no-address";
      // A head too hot now and then, by more or less.
      r.sensors[0].kind = "temperature";
      if (pick(2) == 0) r.sensors[0].severity = pick(2) == 0 ? Severity::Warning : Severity::Error;
      // Replaces the notes of the sensor, which then has no range to be rated by, whatever
      // severity it was given above.
      if (pick(5) == 0) r.sensors[0].notes = {Finding(Severity::Warning, "sensor-definition-range", {}, "no range")};
      if (pick(4) == 0) {
        // Filed under a name of another time: the listing is not the order taken.
        char name[64];
        // The second in the name is drawn apart from the time in the report, so sorting by name
        // gives a different order than sorting by time taken. The visit number in the name keeps
        // these files from overwriting one another.
        std::snprintf(name, sizeof name, "20231114T2213%02dZ-%d-snapshot.json", pick(60), visit + 2);
        stores::captures::test::write_text(store.unit_folder(kUnit) / name, json::write_pretty(r) + "\n");
      } else {
        ASSERT_TRUE(store.save_snapshot(r));
      }
    }
    for (int finish = 0, finishes = pick(4); finish < finishes; ++finish) {
      // Half of the finishes fall exactly on a report's time and half on a half second, which no
      // report can have, so both sides of the boundary are met.
      const std::uint64_t at = pick(2) == 0 ? times[static_cast<std::size_t>(pick(static_cast<int>(times.size())))]
                                            : 1'700'000'000'500 + 1000 * static_cast<std::uint64_t>(pick(40));
      // With pick(4) there may be no finish at all; then every report belongs to the one repair.
      ASSERT_TRUE(store.save_finish(finish_at(at)));
    }
    for (int n = 0, notes = pick(3); n < notes; ++n)
      ASSERT_TRUE(store.add_note_with(kUnit, times[static_cast<std::size_t>(pick(static_cast<int>(times.size())))],
                                      "note " + std::to_string(n),
                                      std::vector{findings::symptom::Symptom::Flickers, findings::symptom::Symptom::NoResponse,
                                                  findings::symptom::Symptom::Overheats}));
    // In about half of the stores one snapshot cannot be read, and it has to be counted the same
    // by both ways of gathering.
    if (pick(2) == 0)
      stores::captures::test::write_text(store.unit_folder(kUnit) / "20231114T221330Z-9-snapshot.json", "{\"taken");

    const UnitCaptures every = gather(store, kUnit);
    const UnitCaptures latest = gather_latest_repair(store, kUnit);
    // The shorter gathering may leave reports out, but not the count of unreadable files or any
    // finish, since the sheet's remarks and limits depend on them.
    EXPECT_EQ(latest.unreadable, every.unreadable);
    EXPECT_EQ(latest.finishes, every.finishes);
    // Needed before the comparison below: with more reports than the whole list has, the iterator
    // would start before its beginning.
    ASSERT_LE(latest.reports.size(), every.reports.size());
    ASSERT_FALSE(latest.reports.empty());
    // The latest repair's reports, in the same order, are the end of the whole list.
    EXPECT_TRUE(std::equal(latest.reports.begin(), latest.reports.end(),
                           every.reports.end() - static_cast<std::ptrdiff_t>(latest.reports.size())));
    // For each report left out there must be a finish at or after it that is also older than the
    // newest report. A finish at the newest report's own time closes the latest repair, so it
    // gives no reason to drop anything, hence the strict comparison.
    for (const auto& r : every.reports) {
      if (std::find(latest.reports.begin(), latest.reports.end(), r) != latest.reports.end()) continue;
      EXPECT_TRUE(std::any_of(every.finishes.begin(), every.finishes.end(), [&](const auto& f) {
        return f.finished_at_unix_ms >= r.taken_at_unix_ms &&
               f.finished_at_unix_ms < every.reports.back().taken_at_unix_ms;
      })) << "a report left out is one of an earlier repair";
    }

    // Both sheets get the same fixed writing time, so any difference comes from the captures.
    auto old_sheet = build(every, "Lamp & Co", 1'800'000'000'000, kEn);
    auto new_sheet = build(latest, "Lamp & Co", 1'800'000'000'000, kEn);
    ASSERT_TRUE(old_sheet && new_sheet);
    // Each sheet gets the reports it was built from, so the lifetime step has to do with the
    // shorter list too. The model library is empty here.
    set_lifetime(*old_sheet, every.reports, {}, kEn);
    set_lifetime(*new_sheet, latest.reports, {}, kEn);
    // The written form comes first because a mismatch in it can be read; the comparison of the
    // values then covers what writing might leave out.
    EXPECT_EQ(json::write(*new_sheet), json::write(*old_sheet));
    EXPECT_EQ(*new_sheet, *old_sheet);
    // The sheet as the bench writes it, against every report read whole as the bench read them.
    const knowledge::quirks::ProfileLibrary models;
    // A copy, so `every` keeps the reports as read. Each report is passed through as_known before
    // building, which the sheet from repair_sheet has to match.
    UnitCaptures known = every;
    for (auto& r : known.reports) {
      // The quirks are worked out before the report is moved from on the next line; the other way
      // round they would be read from an emptied report.
      const auto quirks = knowledge::quirks::known_quirks(r, models, kEn);
      r = knowledge::quirks::as_known(std::move(r), quirks, kEn);
    }
    auto whole = build(known, "Lamp & Co", 1'800'000'000'000, kEn);
    ASSERT_TRUE(whole);
    set_lifetime(*whole, known.reports, models, kEn);
    auto written = repair_sheet(store, kUnit, "Lamp & Co", models, kEn);
    ASSERT_TRUE(written);
    // repair_sheet stamps its own time, so it is made equal before the two are compared as text.
    written->written_at_unix_ms = whole->written_at_unix_ms;
    EXPECT_EQ(json::write(*written), json::write(*whole));
  }
}

}  // namespace build_test
}  // namespace veltrix::tasks::repair_sheet
