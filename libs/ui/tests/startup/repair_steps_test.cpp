// The repair road's scripted steps: their value forms as tables, and their
// timing and what they write into the sheets' states, on the model's clock.

#include "veltrix/ui/startup/repair_steps.hpp"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "fake_line_fixture.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "virtual_time.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace repair_steps_test {

using namespace std::chrono_literals;

// The verb is what stands before the first colon; without a colon it is "open" and the whole value
// is pieces. Only the first colon cuts, so "a:b:c" has the single piece "b:c". Empty pieces are
// dropped, and pieces are not checked as numbers here: "check:100,x" keeps its "x". A lone ":" has
// an empty verb, not "open".
TEST(RepairStepValues, ConfigVerbsAndPieces) {
  struct Row {
    const char* value;
    const char* verb;
    QStringList pieces;
  };
  const Row rows[] = {
      {"300,4", "open", {"300", "4"}},    {"apply:1,2", "apply", {"1", "2"}}, {"apply:", "apply", {}},
      {"x:,5", "x", {"5"}},               {"a:b:c", "a", {"b:c"}},            {":", "", {}},
      {"check:100,x", "check", {"100", "x"}},
  };
  for (const Row& row : rows) {
    const ConfigValue value = config_value(row.value);
    EXPECT_EQ(value.verb, row.verb) << row.value;
    EXPECT_EQ(value.pieces, row.pieces) << row.value;
  }
}

TEST(RepairStepValues, ComplaintSymptomsInTheValuesOrder) {
  using Names = std::vector<std::string>;
  // Empty names are dropped but a repeated one is kept, in its place.
  EXPECT_EQ(complaint_symptoms("dim,flickers,,dim"), (Names{"dim", "flickers", "dim"}));
  // Names must match exactly: "Dim" fails on its case, " flickers" on its leading blank, and
  // "smoke" is not a known symptom, so one name of four is left.
  EXPECT_EQ(complaint_symptoms("Dim, flickers,wrong-colors,smoke"), Names{"wrong-colors"});
  EXPECT_EQ(complaint_symptoms(""), Names{});
}

class RepairStepsTest : public appmodel::FakeLineFixture {
 protected:
  // The table is a member here, so it lives as long as the test that runs its steps.
  ScriptSteps steps;
  void SetUp() override {
    FakeLineFixture::SetUp();
    add_repair_steps(steps);
  }
  // The context carries only the value. The step is found by the name passed in, so its variable
  // field stays empty.
  void run(const QString& variable, const char* value) {
    StepContext context;
    context.value = QString::fromLatin1(value);
    (*steps.find(variable))(StepHost{model.get(), nullptr}, std::move(context));
  }
  void pass(std::chrono::milliseconds time) { ui::pass(*env.clock, time); }
};

// The unit is listed but not selected, and the step keeps looking instead of giving up. Once the
// selection is made, a look within 110 ms opens the editor with the text after "save:".
TEST_F(RepairStepsTest, LabelWaitsForASelectionAndSavesASecondLater) {
  appmodel::Fixture unit;
  unit.uid = "7FF0:00000002";
  appmodel::TestAccess::set_fixtures(*model, {unit});
  run("VELTRIX_AUTO_LABEL", "save:Stage left");
  pass(1500ms);
  EXPECT_FALSE(model->change_model().label_edit()) << "no unit selected yet";
  appmodel::TestAccess::set_selected_uid(*model, unit.uid);
  pass(110ms);
  ASSERT_TRUE(model->change_model().label_edit());
  EXPECT_EQ(model->change_model().label_edit()->label, "Stage left");
  // Opening the editor sends nothing. The write follows a second later, which leaves the edit
  // visible in between.
  EXPECT_EQ(count("set_device_label"), 0u);
  pass(1000ms);
  EXPECT_EQ(count("set_device_label"), 1u);
}

TEST_F(RepairStepsTest, IdentifyActsAtItsFixedTimeWhateverTheModelDoes) {
  appmodel::Fixture unit;
  unit.uid = "7FF0:00000002";
  appmodel::TestAccess::set_fixtures(*model, {unit});
  appmodel::TestAccess::set_selected_uid(*model, unit.uid);
  // The model is marked busy for the whole wait, and the call must still go out at one second. A
  // step that waited for an idle model would send nothing here.
  appmodel::TestAccess::set_busy(*model, true);
  run("VELTRIX_AUTO_IDENTIFY", "1");
  pass(990ms);
  EXPECT_EQ(count("set_identify_lit"), 0u);
  pass(20ms);
  EXPECT_EQ(count("set_identify_lit"), 1u);
  // The flag was set by hand and no answer is coming that would clear it.
  appmodel::TestAccess::set_busy(*model, false);
}

// A unit chosen by name before the discovery listed it is lit once it is
// listed, not passed over.
TEST_F(RepairStepsTest, IdentifyWaitsForTheSelectedUnitToBeListed) {
  appmodel::Fixture unit;
  unit.uid = "7FF0:00000002";
  appmodel::TestAccess::set_selected_uid(*model, unit.uid);
  run("VELTRIX_AUTO_IDENTIFY", "1");
  // This is past the one second at which a listed unit is lit, so the missing call comes from the
  // missing listing and not from the time.
  pass(1500ms);
  EXPECT_EQ(count("set_identify_lit"), 0u) << "not listed yet";
  appmodel::TestAccess::set_fixtures(*model, {unit});
  // The unit is lit at the next look after it is listed; the second is not waited out again.
  pass(110ms);
  EXPECT_EQ(count("set_identify_lit"), 1u);
}

}  // namespace repair_steps_test
}  // namespace veltrix::ui

namespace veltrix::ui {
namespace repair_steps_test {

// The label step on the simulated line: the label written and read back.
TEST(RepairStepsOnTheSimulatedLine, LabelIsWrittenAndReadBack) {
  appmodel::ModelServicesForTest test;
  appmodel::AppModel model(test.services());
  const auto pump = [&](const std::function<bool()>& until) { return run_line_until(*test.clock, until); };
  constexpr const char* kDimmer = "7FF1:00000042";
  model.connect_model().connect_simulated();
  ASSERT_TRUE(pump([&] { return !model.fixtures().empty() && !model.busy(); }));
  model.select(std::string(kDimmer));
  // The selection starts a read. The step runs only after that read is in and the line is idle, so
  // the label found later cannot come from a read still under way.
  ASSERT_TRUE(
      pump([&] { return model.readings().snapshots().contains(kDimmer) && !model.busy(); }));

  ScriptSteps steps;
  add_repair_steps(steps);
  StepContext context;
  context.value = QStringLiteral("save:Stage left");
  (*steps.find(QStringLiteral("VELTRIX_AUTO_LABEL")))(StepHost{&model, nullptr}, context);
  // Gives the label the model shows for the unit, or an empty text while the unit has no identity
  // or no label yet. The wait below can therefore ask again and again without a case for a missing
  // value.
  const auto label = [&]() -> std::string {
    for (const auto& fixture : model.fixtures())
      if (fixture.uid == kDimmer && fixture.identity && fixture.identity->device_label)
        return fixture.identity->device_label->shown;
    return {};
  };
  // The wait ends on the label in the model's list of units, not on the write having been sent; on
  // failure the message shows the label that was there.
  ASSERT_TRUE(pump([&] { return label() == "Stage left"; })) << label();
  model.connect_model().disconnect();
  pump([&] { return !model.busy(); });
}

}  // namespace repair_steps_test
}  // namespace veltrix::ui
