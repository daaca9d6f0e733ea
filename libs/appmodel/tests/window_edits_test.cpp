// The edits the wire log and line plan windows make through their models:
// an edit that arrives once its window has closed (a late hover, a key
// after the close) opens nothing, and an edit on an open window changes
// what it names and says so once; the same edit again is silent.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model_fixture.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/wirelog/wire_log_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace window_edits_test {

// Runs edits against the wire log and plan models in two situations: with neither window open,
// where no state may appear and no signal may fire, and with both open, where an edit changes its
// own field and signals once. A window counts as open while its model holds a state. The second
// test places those states through TestAccess, then edits, goes back from review and closes both.
constexpr const char* kUnit = "7FF0:00000001";

// The edit receives the model as an argument, so the same list entry can run on a model created
// later.
struct Edit {
  std::string name;
  std::function<void(AppModel&)> edit;
};

TEST(WindowEdits, AnEditAfterItsWindowClosedOpensNothing) {
  const std::vector<Edit> edits = {
      {"exchange selected", [](AppModel& m) { m.wire_log_model().select_wire_log_exchange(7); }},
      {"unit hovered", [](AppModel& m) { m.plan_model().hover_plan_unit(std::string(kUnit)); }},
      {"address typed", [](AppModel& m) { m.plan_model().type_plan_address(kUnit, "12"); }},
      {"changes only", [](AppModel& m) { m.plan_model().show_plan_changes_only(true); }},
      {"reflow", [](AppModel& m) { m.plan_model().reflow_plan_modes(true); }},
      {"mode chosen", [](AppModel& m) { m.plan_model().choose_plan_mode(kUnit, 2, nullptr); }},
      {"review", [](AppModel& m) { m.plan_model().review_line_plan(); }},
      {"back to editing", [](AppModel& m) { m.plan_model().back_to_plan_editing(); }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    // Each edit gets a fresh model, so a state wrongly opened by one cannot hide or cause a
    // failure in the next.
    ModelServicesForTest services;
    AppModel model(services.services());
    int changes = 0;
    // Both signals feed one counter, because an edit to either window must leave both models
    // quiet.
    QObject::connect(&model.wire_log_model(), &WireLogModel::wire_log_changed, [&] { ++changes; });
    QObject::connect(&model.plan_model(), &PlanModel::line_plan_changed, [&] { ++changes; });
    e.edit(model);
    EXPECT_FALSE(model.wire_log_model().wire_log());
    EXPECT_FALSE(model.plan_model().line_plan());
    EXPECT_EQ(changes, 0);
  }
}

TEST(WindowEdits, AnEditOnAnOpenWindowChangesWhatItNamesOnce) {
  ModelServicesForTest services;
  AppModel model(services.services());
  WireLogModel& wire_log = model.wire_log_model();
  PlanModel& plan = model.plan_model();
  WireLogState log;
  log.source = WireLogState::Source::Ended;
  TestAccess::set_wire_log(wire_log, log);
  LinePlanState open;
  open.phase = LinePlanState::Phase::Editing;
  TestAccess::set_line_plan(plan, open);
  int log_changes = 0;
  int plan_changes = 0;
  // Connected after the states are set, so opening the windows is not counted.
  QObject::connect(&wire_log, &WireLogModel::wire_log_changed, [&] { ++log_changes; });
  QObject::connect(&plan, &PlanModel::line_plan_changed, [&] { ++plan_changes; });

  for (int twice = 0; twice < 2; ++twice) wire_log.select_wire_log_exchange(7);
  EXPECT_EQ(wire_log.wire_log()->selection, 7u);
  EXPECT_EQ(log_changes, 1);

  // The second round repeats values the plan already holds, by then in the Confirming phase. Eight
  // calls therefore give four signals.
  for (int twice = 0; twice < 2; ++twice) {
    plan.hover_plan_unit(std::string(kUnit));
    plan.show_plan_changes_only(true);
    plan.reflow_plan_modes(true);
    plan.review_line_plan();
  }
  // Starting from a copy of the opened state makes the comparison catch a change to any field the
  // edits do not name.
  LinePlanState expected = open;
  expected.hovered = kUnit;
  expected.changes_only = true;
  expected.reflow = true;
  expected.phase = LinePlanState::Phase::Confirming;
  EXPECT_EQ(*plan.line_plan(), expected);
  EXPECT_EQ(plan_changes, 4);

  plan.back_to_plan_editing();
  EXPECT_EQ(plan.line_plan()->phase, LinePlanState::Phase::Editing);
  // Passing nullopt clears the hover, as when the pointer leaves every unit.
  plan.hover_plan_unit(std::nullopt);
  EXPECT_FALSE(plan.line_plan()->hovered);
  EXPECT_EQ(wire_log.wire_log()->selection, 7u) << "the plan's edits leave the log alone";

  plan.close_line_plan();
  wire_log.close_wire_log();
  EXPECT_FALSE(plan.line_plan());
  EXPECT_FALSE(wire_log.wire_log());
}

}  // namespace window_edits_test
}  // namespace veltrix::appmodel
