// Closing a repair on the simulated line with the engine's captures in a
// folder of the test's own: two readings then a comparison of them, and a
// finish with a new lamp whose repair sheet is handed to the PDF writer.

#include <gtest/gtest.h>

#include "repair/simulated_repair_bench.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/appmodel/repair/repair_sheet_file_name.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel::repair_test {
namespace simulated_repair_test {

// Both readings go into this bench's own captures folder, so the first is the one earlier visit
// the comparison can pick. Each step settles before the next begins, because the model must not be
// busy when the test looks at its state.
TEST(SimulatedRepair, TwoReadingsThenTheLaterIsComparedWithTheEarlier) {
  SimulatedRepairBench bench;
  AppModel& model = *bench.model;
  const std::vector<std::string> heads = bench.units_of("MAC Aura");
  ASSERT_EQ(heads.size(), 1u);
  const std::string head = heads[0];
  bench.read(head);
  // Only the time is kept: once the unit is read again, the same key gives the later snapshot.
  const std::uint64_t first = model.readings().snapshots().at(head)->taken_at_unix_ms;
  bench.read(head);
  const auto current = model.readings().snapshots().at(head);
  // The times must differ by at least a millisecond, since the checks below tell the two visits
  // apart by time alone.
  ASSERT_GT(current->taken_at_unix_ms, first);

  model.repair_model().compare_with_previous(head);
  ASSERT_TRUE(bench.settled());
  ASSERT_FALSE(model.error_message()) << *model.error_message();
  auto state = model.repair_model().compare_offer();
  ASSERT_TRUE(state);
  EXPECT_EQ(model.repair_model().compare_window_request(), 1);
  EXPECT_EQ(state->current(), current);
  ASSERT_FALSE(state->candidates().empty());
  // Strictly earlier, so the current reading is not offered as its own predecessor.
  for (const auto& earlier : state->candidates())
    EXPECT_LT(earlier.snapshot.taken_at_unix_ms, current->taken_at_unix_ms);
  EXPECT_EQ(state->chosen().snapshot.taken_at_unix_ms, first) << "the most recent earlier visit";
  // The comparison is already there although the test picked no candidate: the default choice is
  // compared straight away.
  ASSERT_TRUE(state->comparison());
  EXPECT_TRUE(state->comparison()->same_unit);
  EXPECT_EQ(state->comparison()->before.taken_at_unix_ms, first);
  EXPECT_EQ(state->comparison()->after.taken_at_unix_ms, current->taken_at_unix_ms);
}

// The finish has to come first: it resets the counters and files the note, and the sheet is then
// built for the same unit.
TEST(SimulatedRepair, AFinishWithANewLampThenItsRepairSheetWrittenAsAPdf) {
  SimulatedRepairBench bench;
  AppModel& model = *bench.model;
  const std::string head = bench.units_of("MAC Aura").at(0);
  bench.read(head);
  ASSERT_TRUE(model.readings().snapshots().at(head)->counters.lamp_hours);
  // The hours must start above zero, or the zero expected after the finish would prove nothing.
  ASSERT_NE(*model.readings().snapshots().at(head)->counters.lamp_hours, 0u);

  model.repair_model().finish_repair(head);
  ASSERT_TRUE(model.repair_model().finish());
  // The finish state is copied, edited and put back whole before run_finish, which works from what
  // the model holds.
  FinishState sheet = *model.repair_model().finish();
  EXPECT_TRUE(sheet.has_lamp);
  sheet.new_lamp = true;
  sheet.note = "  Lamp replaced.\n";
  TestAccess::set_finish(model.repair_model(), sheet);
  model.repair_model().run_finish();
  ASSERT_TRUE(bench.settled());
  ASSERT_FALSE(model.error_message()) << *model.error_message();
  ASSERT_TRUE(model.repair_model().finish()->result);
  const auto& report = *model.repair_model().finish()->result;
  EXPECT_FALSE(report.reset.empty()) << "the lamp counters were reset";
  EXPECT_TRUE(report.note) << "the note was filed";
  EXPECT_EQ(model.readings().snapshots().at(head)->counters.lamp_hours, 0u);
  // The test reads nothing after the finish, so the finish itself must have put its closing
  // snapshot among the readings.
  EXPECT_EQ(*model.readings().snapshots().at(head), report.snapshot);

  // Set before the sheet is asked for, because the shop line is taken when the sheet is built.
  bench.env.settings->set("repairSheetShop", "Lampworks, 1 Quay St");
  model.repair_model().show_repair_sheet(head);
  ASSERT_TRUE(bench.settled());
  ASSERT_FALSE(model.error_message()) << *model.error_message();
  ASSERT_TRUE(model.repair_model().repair_sheet() && model.repair_model().repair_sheet()->sheet);
  // A reference into the window's state, good only while that state is not replaced; saving must
  // leave the sheet in place.
  const auto& built = *model.repair_model().repair_sheet()->sheet;
  EXPECT_EQ(built.shop, "Lampworks, 1 Quay St");
  EXPECT_TRUE(built.finished);

  const QString path = QString::fromStdString((bench.captures.path() / "sheet.pdf").string());
  bench.platform->answer = path;
  model.repair_model().save_repair_sheet();
  ASSERT_EQ(bench.platform->panels.size(), 1u);
  const std::string title = model.repair_model().repair_sheet()->title;
  // This prefix holds for a title without path separators; one like "Spot 2/3" would appear in the
  // name as "Spot 2-3".
  EXPECT_TRUE(bench.platform->panels[0].name.startsWith(
      QString::fromStdString("Repair sheet " + title + " ")));
  EXPECT_EQ(bench.platform->panels[0].name.toStdString(), repair_sheet_file_name(built, title));
  // Checked without settling: the panel, the write and the reveal are all done when
  // save_repair_sheet returns.
  ASSERT_EQ(bench.platform->written.size(), 1u);
  EXPECT_EQ(bench.platform->written[0].path, path);
  EXPECT_EQ(bench.platform->written[0].sheet, built);
  EXPECT_EQ(bench.platform->revealed, std::vector<QString>{path});
}

}  // namespace simulated_repair_test
}  // namespace veltrix::appmodel::repair_test
