// The condition most steps wait for, as a table of the model's states: a
// selected unit read but not yet listed is not ready.

#include "veltrix/ui/startup/step_waits.hpp"

#include <gtest/gtest.h>

#include "output/output_fixture.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace step_waits_test {

using appmodel::output_test::kOther;
using appmodel::output_test::kUnit;

// Adds nothing to the fake line's fixture; it gives the table a suite name of its own.
class IdleWithSnapshot : public appmodel::FakeLineFixture {};

TEST_F(IdleWithSnapshot, WantsTheSelectedUnitListedReadAndTheModelIdle) {
  struct Row {
    const char* name;
    std::optional<std::string> selected;
    bool listed, read, busy, ready;
  };
  // Each row after the first changes one thing from the ready one, so a failure points at the
  // condition that was dropped.
  const Row rows[] = {
      {"listed, read, idle", kUnit, true, true, false, true},
      {"read before it is listed", kUnit, false, true, false, false},
      {"listed, not read", kUnit, true, false, false, false},
      {"busy", kUnit, true, true, true, false},
      {"another unit listed", kOther, true, true, false, false},
      {"nothing selected", std::nullopt, true, true, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    appmodel::TestAccess::set_selected_uid(*model, row.selected);
    appmodel::TestAccess::set_fixtures(
        *model, row.listed ? std::vector{appmodel::Fixture{kUnit, std::nullopt, std::nullopt}}
                           : std::vector<appmodel::Fixture>{});
    // Both units count as read, so in the row where the other unit is selected nothing but its
    // absence from the list keeps the model from being ready.
    appmodel::SnapshotsByUid read;
    if (row.read)
      for (const char* uid : {kUnit, kOther})
        read[uid] = appmodel::output_test::snapshot_with(uid, appmodel::output_test::config(1, 4));
    appmodel::TestAccess::set_snapshots(model->readings(), read);
    appmodel::TestAccess::set_busy(*model, row.busy);
    EXPECT_EQ(idle_with_snapshot(*model), row.ready);
    // Being listed depends on neither the read nor the busy flag: the "listed, not read" and
    // "busy" rows are true here though they are not ready.
    EXPECT_EQ(selected_listed(*model), row.listed && row.selected == kUnit);
  }
  // The fixture's teardown gets an idle model even if a busy row is put last.
  appmodel::TestAccess::set_busy(*model, false);
}

}  // namespace step_waits_test
}  // namespace veltrix::ui
