// The model-file step on the model's clock: a second after the start it
// captures the selected unit's model file and offers it; with no unit
// selected it asks the line for nothing.

#include "veltrix/ui/startup/assistant_steps.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "pids/fake_bench.hpp"
#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/ui/mainwindow/content_view.hpp"
#include "virtual_time.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::ui {
namespace assistant_steps_test {

using namespace std::chrono_literals;

TEST(AssistantSteps, TheModelFileStepCapturesTheSelectedUnitASecondAfterTheStart) {
  appmodel::FakeBench bench;
  appmodel::AppModel& model = *bench.model;
  ScriptSteps steps;
  add_assistant_steps(steps);
  const auto run = [&] { (*steps.find(QStringLiteral("VELTRIX_AUTO_MODEL")))(StepHost{&model, nullptr}, {}); };
  const auto captures = [&] {
    return static_cast<std::ptrdiff_t>(bench.line_ref().calls.count("capture_profile"));
  };

  run();
  pass(*bench.test.clock, 1100ms);
  EXPECT_EQ(captures(), 0) << "no unit selected";
  EXPECT_FALSE(model.busy());

  bench.list({"7FF1:00000042"});
  appmodel::TestAccess::set_selected_uid(model, "7FF1:00000042");
  run();
  pass(*bench.test.clock, 990ms);
  EXPECT_EQ(captures(), 0);
  pass(*bench.test.clock, 20ms);
  appmodel::ProfileCapture capture;
  capture.export_.model = "Dimmer 4, software 2.1";
  capture.file = "{\"model\": \"Dimmer 4\"}\n";
  bench.asked("capture_profile")->pending<appmodel::ProfileCapture>().complete(capture);
  ASSERT_TRUE(bench.settled());
  EXPECT_EQ(model.library_model().profile_offer(), capture);
}

}  // namespace assistant_steps_test
}  // namespace veltrix::ui
