// Changes on the simulated line with the engine's own line client: a line
// plan sent and put back, and an address the unit does not take.

#include <gtest/gtest.h>

#include <cstdlib>

#include "simulated_bench.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/client/changes/edit_report.hpp"
#include "veltrix/client/changes/line_plan.hpp"
#include "veltrix/testing/qt/qt_wait.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace simulated_plan_test {

using testing::wait_until;
using Phase = LinePlanState::Phase;

// Runs whole changes through the model and the engine's own client against the simulated line,
// with no answers supplied by the test. SimulatedLine connects when it is made and disconnects
// when it goes, and each step starts an operation and then waits until the model is free. One test
// sends a plan and puts the line back, comparing with values noted beforehand; the other has a
// unit ignore its new address and looks at how that is reported.
constexpr const char* kAura = "4D50:0A1B2C3D";    // three personalities, in the second
constexpr const char* kDimmer = "7FF1:00000042";  // four slots on 137

// The model on the simulated line with the system's clock, connected and
// discovered; the environment given is set while the line is made.
struct SimulatedLine {
  // Declared before the model, whose services are made from it, so that it is destroyed after the
  // model.
  ModelServicesForTest test;
  std::unique_ptr<AppModel> model;
  // The variables are set just before connecting and removed once the model is free again, so they
  // hold for the whole connection and do not carry over into the next test.
  explicit SimulatedLine(std::vector<std::pair<const char*, std::string>> environment = {}) {
    model = std::make_unique<AppModel>(simulated_services(test));
    for (const auto& [name, value] : environment) ::setenv(name, value.c_str(), 1);
    model->connect_model().connect_simulated();
    EXPECT_TRUE(wait_until([&] { return !model->busy(); }));
    for (const auto& [name, value] : environment) ::unsetenv(name);
    EXPECT_FALSE(model->error_message()) << *model->error_message();
  }
  // The members are still alive while this body runs, so the model can disconnect before it is
  // destroyed.
  ~SimulatedLine() { model->connect_model().disconnect(); }

  // Needs the model free and the plan in the given phase. An operation that ends in another phase
  // makes the wait run out and return false, which the callers assert on.
  bool settled(Phase phase) {
    return wait_until([&] {
      return !model->busy() && model->plan_model().line_plan() &&
             model->plan_model().line_plan()->phase == phase;
    });
  }
  // Call it once the plan has a read-back, as after settled(Phase::Done). It gives null for a UID
  // not in the read-back, and otherwise a pointer into the model's plan, valid no longer than that
  // plan state.
  const tasks::edit::plan::UnitCheck* read_back(const std::string& uid) const {
    for (const auto& unit : model->plan_model().line_plan()->read_back->units)
      if (unit.uid.to_string() == uid) return &unit;
    return nullptr;
  }
};

TEST(SimulatedPlan, APlanIsSentAndTheLineIsPutBackAsItWas) {
  SimulatedLine bench;
  AppModel& model = *bench.model;
  ASSERT_TRUE(model.plan_model().can_plan_line(std::nullopt));
  model.plan_model().show_line_plan(std::nullopt);
  ASSERT_TRUE(bench.settled(Phase::Editing));
  const LinePlanState::LineUnit* aura = model.plan_model().line_plan()->unit(kAura);
  const LinePlanState::LineUnit* dimmer = model.plan_model().line_plan()->unit(kDimmer);
  ASSERT_TRUE(aura && dimmer);
  // The old values are copied now, because aura and dimmer point into the plan, which the edits
  // below change and the put-back replaces.
  const std::uint16_t aura_was = aura->address;
  const std::uint8_t aura_mode_was = aura->personality;
  const std::uint16_t dimmer_was = dimmer->address;

  model.plan_model().choose_plan_mode(kAura, 3, nullptr);
  model.plan_model().move_plan_unit(kAura, 300);
  model.plan_model().move_plan_unit(kDimmer, 400);
  ASSERT_TRUE(model.plan_model().line_plan()->checked);
  ASSERT_TRUE(client::ok(*model.plan_model().line_plan()->checked))
      << model.plan_model().line_plan()->problem.value_or("");
  // Three edits make two rows, as the mode and the address chosen for the same unit share one.
  EXPECT_EQ(model.plan_model().line_plan()->plan().rows.size(), 2u);
  // The phase is changed on a copy that is then handed back, since the model gives out its plan
  // for reading only.
  LinePlanState review = *model.plan_model().line_plan();
  review.phase = Phase::Confirming;
  TestAccess::set_line_plan(model.plan_model(), review);
  EXPECT_FALSE(model.plan_model().line_plan_blocked());

  model.plan_model().apply_line_plan();
  ASSERT_TRUE(bench.settled(Phase::Done));
  EXPECT_FALSE(model.error_message()) << *model.error_message();
  ASSERT_TRUE(model.plan_model().line_plan()->applied);
  EXPECT_EQ(model.plan_model().line_plan()->applied->outcome,
            tasks::edit::plan::PlanOutcome::All);
  ASSERT_TRUE(model.plan_model().line_plan()->read_back);
  ASSERT_TRUE(bench.read_back(kAura) && bench.read_back(kDimmer));
  // In the read-back, from holds what the unit reports after the send, so it must match what was
  // planned: 300 in mode 3, and 400 for the dimmer.
  EXPECT_EQ(bench.read_back(kAura)->from->address, 300);
  EXPECT_EQ(bench.read_back(kAura)->from->personality, 3);
  EXPECT_EQ(bench.read_back(kDimmer)->from->address, 400);
  EXPECT_EQ(model.plan_model().line_put_back(), std::set<std::uint16_t>{0});
  ASSERT_TRUE(model.readings().snapshots().contains(kDimmer))
      << "a unit sent something is read again";
  EXPECT_EQ(model.readings().snapshots().at(kDimmer)->config.start_address, 400);

  // Allowed because the plan is Done. The new plan arrives in Confirming with its rows entered, so
  // it can be applied without any editing.
  model.plan_model().put_line_back(std::nullopt);
  ASSERT_TRUE(bench.settled(Phase::Confirming));
  EXPECT_TRUE(model.plan_model().line_plan()->putting_back);
  model.plan_model().apply_line_plan();
  ASSERT_TRUE(bench.settled(Phase::Done));
  EXPECT_FALSE(model.error_message()) << *model.error_message();
  EXPECT_EQ(bench.read_back(kAura)->from->address, aura_was);
  EXPECT_EQ(bench.read_back(kAura)->from->personality, aura_mode_was);
  EXPECT_EQ(bench.read_back(kDimmer)->from->address, dimmer_was);
}

TEST(SimulatedPlan, AnAddressTheUnitIgnoresIsReportedAndTheUnitReadAgain) {
  // The value names a unit and a parameter, joined by a colon: the simulated dimmer then does not
  // act on a new start address.
  SimulatedLine bench({{"VELTRIX_SIM_IGNORE_SET", std::string(kDimmer) + ":DMX_START_ADDRESS"}});
  AppModel& model = *bench.model;
  model.run([&]() -> QCoro::Task<> {
    const std::string dimmer = kDimmer;  // outlives the read, which keeps a reference
    auto reading = model.reading_model().snapshot(dimmer);
    co_await reading;
  });
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  ASSERT_TRUE(model.change_model().can_edit_config(std::string(kDimmer)));
  model.change_model().edit_config(std::string(kDimmer));
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  // Works on a copy that goes back through TestAccess. The address read, 137, stays beside the new
  // one, which is entered as text.
  ConfigEdit edit = *model.change_model().config_edit();
  ASSERT_EQ(edit.address, 137);
  edit.new_address = "200";
  TestAccess::set_config_edit(model.change_model(), edit);
  model.change_model().apply_config_edit();
  ASSERT_TRUE(wait_until([&] { return !model.busy(); }));
  EXPECT_FALSE(model.error_message()) << *model.error_message();
  ASSERT_TRUE(model.change_model().config_edit()) << "a refusal is no failure: the sheet shows it";
  // One result, as the address alone was changed. The send itself succeeds, so the refusal shows
  // in took() being false and in the sentence for the user, not in the error message.
  ASSERT_EQ(model.change_model().config_edit()->results.size(), 1u);
  EXPECT_FALSE(client::took(model.change_model().config_edit()->results[0]));
  EXPECT_FALSE(model.change_model().config_edit()->results[0].sentence.text().empty());
  EXPECT_FALSE(model.change_model().config_edit()->running);
  // The reading shows the 137 the unit kept, not the 200 it was asked to take.
  EXPECT_EQ(model.readings().snapshots().at(kDimmer)->config.start_address, 137);
}

}  // namespace simulated_plan_test
}  // namespace veltrix::appmodel
