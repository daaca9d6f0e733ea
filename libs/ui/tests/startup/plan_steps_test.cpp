// The scripted line plan: its words as a table, and "apply:sequence" sent on
// the simulated line and read back at the addresses laid out in sequence.

#include "veltrix/ui/startup/plan_steps.hpp"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "model_fixture.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "virtual_time.hpp"

namespace veltrix::ui {
namespace plan_steps_test {

using namespace std::chrono_literals;

// The text is cut once, at the first colon, so "check:held:x" keeps "held:x" whole. A word without
// a colon is an arrangement to open, except "putback", which is an action of its own and brings
// the arrangement "sequence". Case matters: "Putback" is taken as an arrangement. An empty
// arrangement stays empty, as in "apply:".
TEST(PlanStepValues, ActionAndArrangementWords) {
  const std::tuple<const char*, const char*, const char*> rows[] = {
      {"sequence", "open", "sequence"}, {"putback", "putback", "sequence"}, {"apply:stack", "apply", "stack"},
      {"apply:", "apply", ""},          {"check:held:x", "check", "held:x"}, {"", "open", ""},
      {"Putback", "open", "Putback"},
  };
  for (const auto& [value, action, arrangement] : rows) {
    const PlanValue words = plan_value(value);
    EXPECT_EQ(words.action, action) << value;
    EXPECT_EQ(words.arrangement, arrangement) << value;
  }
}

TEST(PlanStepsOnTheSimulatedLine, ApplySequenceSendsTheLaidOutAddresses) {
  appmodel::ModelServicesForTest test;
  appmodel::AppModel model(test.services());
  // Runs the simulated line on the test's clock until the condition holds and reports whether it
  // did, so a plan that never gets there fails the assertion around it.
  const auto pump = [&](const std::function<bool()>& until) { return run_line_until(*test.clock, until); };
  model.connect_model().connect_simulated();
  // The step starts only after the line has listed its units and gone idle, since the plan is laid
  // out over the units found.
  ASSERT_TRUE(pump([&] { return !model.fixtures().empty() && !model.busy(); }));

  ScriptSteps steps;
  add_plan_steps(steps);
  StepContext context;
  context.value = QStringLiteral("apply:sequence");
  (*steps.find(QStringLiteral("VELTRIX_AUTO_LINE_PLAN")))(StepHost{&model, nullptr}, context);
  // Done alone is not enough: the model must also be idle, so that the addresses read back are
  // complete when they are compared.
  ASSERT_TRUE(pump([&] {
    return model.plan_model().line_plan() &&
           model.plan_model().line_plan()->phase == appmodel::LinePlanState::Phase::Done &&
           !model.busy();
  }));
  // This refers into the model's own state, so it is used only before the disconnect at the end.
  const auto& plan = *model.plan_model().line_plan();
  ASSERT_TRUE(plan.read_back);
  // Laid out from 1 in the plan's order, each after the one before; a unit
  // without slots keeps no place.
  int next = 1;
  // With footprints of 4, 0 and 6 the first unit is expected at 1, the second is passed over, the
  // third is expected at 5, and the next would follow at 11.
  for (const auto& unit : plan.units) {
    if (unit.footprint == 0) continue;
    bool found = false;
    // Units are matched by their uid and not by position. An entry whose address was not read back
    // does not count as found, so a unit that gave no answer fails the test instead of slipping
    // through.
    for (const auto& check : plan.read_back->units)
      if (check.uid == unit.uid && check.from) {
        EXPECT_EQ(check.from->address, next) << unit.uid.to_string();
        found = true;
      }
    EXPECT_TRUE(found) << unit.uid.to_string();
    next += unit.footprint;
  }
  // The line is closed and its last work finished while the model and the services under it still
  // exist.
  model.connect_model().disconnect();
  pump([&] { return !model.busy(); });
}

TEST(PlanStepsOnTheSimulatedLine, PutBackLeavesThePutBackPlanAtItsConfirmation) {
  appmodel::ModelServicesForTest test;
  appmodel::AppModel model(test.services());
  const auto pump = [&](const std::function<bool()>& until) { return run_line_until(*test.clock, until); };
  model.connect_model().connect_simulated();
  ASSERT_TRUE(pump([&] { return !model.fixtures().empty() && !model.busy(); }));

  ScriptSteps steps;
  add_plan_steps(steps);
  StepContext context;
  context.value = QStringLiteral("putback");
  (*steps.find(QStringLiteral("VELTRIX_AUTO_LINE_PLAN")))(StepHost{&model, nullptr}, context);
  // The plan must be the one that puts addresses back, and it must rest at its confirmation with
  // the model idle. The step opens it and goes no further: confirming is left to the user.
  ASSERT_TRUE(pump([&] {
    return model.plan_model().line_plan() && model.plan_model().line_plan()->putting_back &&
           model.plan_model().line_plan()->phase == appmodel::LinePlanState::Phase::Confirming &&
           !model.busy();
  }));
  model.connect_model().disconnect();
  pump([&] { return !model.busy(); });
}

}  // namespace plan_steps_test
}  // namespace veltrix::ui
