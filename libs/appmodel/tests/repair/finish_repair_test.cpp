// Finishing a repair on a fake line: what is asked of the engine for what the
// unit has and what the technician chose, what the closing report replaces,
// and a finish that fails.

#include <gtest/gtest.h>

#include "repair/fake_bench.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::repair_test {
namespace finish_repair_test {

using findings::finish::FinishReport;
using findings::snapshot::DiagnosticSnapshot;
using findings::snapshot::SensorReading;

// uid_of dereferences the parse result without checking it, so this text has to stay a valid UID.
const std::string kUnit = "7FF0:00000002";

using Sent = std::tuple<std::string, bool, bool, std::optional<std::string>>;

// One row of the table: the reading the unit has, the edits made in the opened sheet, and the
// arguments the engine must then receive. The has_ fields are checked before any edit, so a row
// separates what the sheet offers from what the technician ticked.
struct Gate {
  const char* name;
  // None means the model is given no snapshot for the unit, so the sheet has nothing to offer.
  std::optional<DiagnosticSnapshot> reading;
  bool new_lamp;
  std::optional<bool> record_sensors;  // none: as the sheet opened
  std::string note;
  bool has_lamp, has_sensors;  // what the sheet opens with
  // The order is that of the call's arguments: UID, new lamp, record sensors, note. Two
  // neighbouring bools swapped here would still compile.
  Sent sent;
};

// Builds a reading with just the parts a row needs. For example, reading(false, false, true) has
// no lamp hours, an empty root sensor list and one sensor on its sub-device.
DiagnosticSnapshot reading(bool lamp, bool root_sensor, bool sub_sensor) {
  DiagnosticSnapshot taken;
  taken.uid = uid_of(kUnit);
  if (lamp) taken.counters.lamp_hours = 1200;
  if (root_sensor) taken.sensors.push_back(SensorReading{});
  // Added in every case, so back() below has an element, and a unit whose sub-device has no
  // sensors is covered too.
  taken.sub_devices.emplace_back();
  if (sub_sensor) taken.sub_devices.back().sensors.push_back(SensorReading{});
  return taken;
}

// Each row opens the sheet, checks its starting values, stores the edited copy and runs the
// finish. A tick counts only when the reading supports it: the first row ticks both boxes without
// a reading and still sends false for both.
TEST(FinishRepair, SendsOnlyWhatTheUnitHasAndANoteThatSaysSomething) {
  // Notes are trimmed at both ends with the inside kept, so "\n  New lamp, fan cleaned.\t\n" is
  // sent as "New lamp, fan cleaned.", while a note of nothing but white space is sent as no note
  // at all.
  const std::vector<Gate> gates = {
      {"no reading", std::nullopt, true, true, "", false, false, {kUnit, false, false, {}}},
      {"no lamp hours",
       reading(false, true, false),
       true,
       std::nullopt,
       "",
       false,
       true,
       {kUnit, false, true, {}}},
      {"a new lamp",
       reading(true, false, false),
       true,
       true,
       "",
       true,
       false,
       {kUnit, true, false, {}}},
      {"sensors only on a sub-device",
       reading(false, false, true),
       false,
       std::nullopt,
       "",
       false,
       true,
       {kUnit, false, true, {}}},
      {"sensors left unrecorded",
       reading(false, true, false),
       false,
       false,
       "",
       false,
       true,
       {kUnit, false, false, {}}},
      {"a blank note",
       reading(true, true, false),
       false,
       std::nullopt,
       " \n\t \r\n",
       true,
       true,
       {kUnit, false, true, {}}},
      {"a note",
       reading(true, true, false),
       false,
       std::nullopt,
       "\n  New lamp, fan cleaned.\t\n",
       true,
       true,
       {kUnit, false, true, "New lamp, fan cleaned."}},
  };
  for (const Gate& gate : gates) {
    SCOPED_TRACE(gate.name);
    // A new bench for each row keeps the recorded calls apart; on a shared one, asked() could be
    // satisfied by the call of an earlier row.
    FakeBench b;
    TestAccess::set_fixtures(*b.model, {Fixture{kUnit, std::nullopt, std::nullopt}});
    TestAccess::set_selected_uid(*b.model, kUnit);
    if (gate.reading)
      TestAccess::set_snapshots(b.model->readings(),
          {{kUnit, std::make_shared<DiagnosticSnapshot>(*gate.reading)}});
    // The empty UID stands for the selected unit, which is why the selection is set first and the
    // sheet's uid is checked below.
    b.model->repair_model().finish_repair("");
    ASSERT_TRUE(b.model->repair_model().finish());
    // A copy, edited and put back with set_finish, so whatever a row doesn't edit keeps the value
    // the sheet opened with.
    FinishState sheet = *b.model->repair_model().finish();
    EXPECT_EQ(sheet.uid, kUnit);
    EXPECT_EQ(sheet.has_lamp, gate.has_lamp);
    EXPECT_EQ(sheet.has_sensors, gate.has_sensors);
    EXPECT_EQ(sheet.record_sensors, gate.has_sensors);
    EXPECT_FALSE(sheet.new_lamp);
    sheet.new_lamp = gate.new_lamp;
    // Rows without a value keep the opening choice, which the check above shows to be on exactly
    // when the unit has sensors.
    if (gate.record_sensors) sheet.record_sensors = *gate.record_sensors;
    sheet.note = gate.note;
    TestAccess::set_finish(b.model->repair_model(), sheet);
    b.model->repair_model().run_finish();
    // asked() waits for the call and throws if none comes. The call is left unanswered, and the
    // bench fails it when the row ends.
    EXPECT_EQ(
        (b.asked("finish_repair").arguments<std::string, bool, bool, std::optional<std::string>>()),
        gate.sent);
  }
}

TEST(FinishRepair, TheClosingReportBecomesTheUnitsReadingIdentityAndFindings) {
  FakeBench b;
  // The listed identity has software 1, "1.0", and the report brings 2, "2.0", so the later
  // comparison holds only if the identity was really replaced. The second unit is there to show
  // that other rows are left alone.
  TestAccess::set_fixtures(*b.model, {Fixture{kUnit, identity(kUnit, 1, 1, "1.0"), std::nullopt},
                                      Fixture{"7FF0:00000003", std::nullopt, std::nullopt}});
  b.model->repair_model().finish_repair(kUnit);
  b.model->repair_model().run_finish();
  // Set as soon as the finish starts, before the line has answered; this is what holds back the
  // second run below.
  EXPECT_TRUE(b.model->repair_model().finish()->running);
  b.model->repair_model().run_finish();  // already running: nothing more is asked
  FinishReport report;
  report.uid = uid_of(kUnit);
  report.snapshot = reading(true, false, false);
  report.snapshot.taken_at_unix_ms = 77;
  report.snapshot.identity = identity(kUnit, 1, 2, "2.0");
  b.answer("finish_repair", report);
  ASSERT_TRUE(b.settled());
  // Counted after the model has settled, so a call made by the repeated run would have shown up by
  // now.
  EXPECT_EQ(b.count("finish_repair"), 1u);
  EXPECT_EQ(*b.model->readings().snapshots().at(kUnit), report.snapshot);
  EXPECT_EQ(b.model->fixtures()[0].identity, report.snapshot.identity);
  EXPECT_FALSE(b.model->fixtures()[1].identity);
  EXPECT_EQ(b.model->repair_model().finish()->result, report);
  EXPECT_FALSE(b.model->repair_model().finish()->running);
  EXPECT_EQ(b.count("line_findings"), 1u) << "the line's findings follow the closing report";
  EXPECT_FALSE(b.model->error_message());

  // A finish that fails keeps the reading and the earlier report.
  b.model->repair_model().run_finish();
  // The 2 waits for the second call; without it the refusal could go to the first one, which is
  // already answered.
  b.refuse("finish_repair", "the unit went silent", 2);
  ASSERT_TRUE(b.settled());
  EXPECT_EQ(*b.model->error_message(), "the unit went silent");
  EXPECT_FALSE(b.model->repair_model().finish()->running);
  EXPECT_EQ(b.model->repair_model().finish()->result, report);
  EXPECT_EQ(*b.model->readings().snapshots().at(kUnit), report.snapshot);
}

// Closed and opened again for the same unit while its finish still runs:
// the late report is the unit's reading, but the first opening's result,
// never shown in the sheet open now.
TEST(FinishRepair, AnEarlierOpeningsLateReportNeverReachesTheSheetOpenedAgain) {
  FakeBench b;
  TestAccess::set_fixtures(*b.model, {Fixture{kUnit, identity(kUnit, 1, 1, "1.0"), std::nullopt}});
  b.model->repair_model().finish_repair(kUnit);
  b.model->repair_model().run_finish();
  // Clearing the state closes the sheet while its call is still open on the line.
  TestAccess::set_finish(b.model->repair_model(), std::nullopt);
  // Same unit, so the UID can't tell the two openings apart; the late report has to be matched to
  // its opening by something else.
  b.model->repair_model().finish_repair(kUnit);
  FinishReport report;
  report.uid = uid_of(kUnit);
  report.snapshot = reading(true, false, false);
  report.snapshot.identity = identity(kUnit, 1, 2, "2.0");
  // Completes the call made by the first opening; the second never ran a finish.
  b.answer("finish_repair", report);
  ASSERT_TRUE(b.settled());
  ASSERT_TRUE(b.model->repair_model().finish());
  EXPECT_FALSE(b.model->repair_model().finish()->result);
  EXPECT_FALSE(b.model->repair_model().finish()->running);
  EXPECT_EQ(*b.model->readings().snapshots().at(kUnit), report.snapshot);
}

// Opening needs a listed unit, running needs a line. The line is removed only after the sheet has
// opened, so the last checks are about run_finish alone.
TEST(FinishRepair, OpensOnlyForAListedUnitAndRunsOnlyWithALine) {
  FakeBench b;
  b.model->repair_model().finish_repair("");     // nothing selected
  b.model->repair_model().finish_repair(kUnit);  // not listed
  EXPECT_FALSE(b.model->repair_model().finish());
  TestAccess::set_fixtures(*b.model, {Fixture{kUnit, std::nullopt, std::nullopt}});
  b.model->repair_model().finish_repair(kUnit);
  TestAccess::set_client(*b.model, nullptr);
  b.model->repair_model().run_finish();
  // A run that can't start must not leave the sheet marked as running, since no answer would come
  // to clear it.
  EXPECT_FALSE(b.model->repair_model().finish()->running);
  EXPECT_EQ(b.count("finish_repair"), 0u);
}

}  // namespace finish_repair_test
}  // namespace veltrix::appmodel::repair_test
