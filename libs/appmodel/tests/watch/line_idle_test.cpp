// The line is idle only while nothing holds it; each holder, in order.

#include "veltrix/appmodel/watch/watch_model.hpp"

#include <gtest/gtest.h>

#include "model_fixture.hpp"
#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"
#include "veltrix/testing/qt/test_access.hpp"

namespace veltrix::appmodel {
namespace line_idle_test {

// Builds a loop's state for the holders that count only while running; `running` is the one thing
// that differs between the states the two tests set. The choice must be made with if constexpr:
// the constructors take different arguments, and a plain if would have to compile every branch for
// each State.
template <class State>
std::shared_ptr<State> loop(bool running) {
  std::shared_ptr<State> state;
  if constexpr (std::is_same_v<State, LineMonitorState>) {
    state = std::make_shared<State>(session::LineStart{}, std::chrono::seconds(2), false,
                                    std::chrono::system_clock::time_point{});
  } else if constexpr (std::is_same_v<State, MonitorState>) {
    state = std::make_shared<State>("7FF0:00000001", Snapshot{}, std::chrono::seconds(2));
  } else {
    // IdentifyWalkState comes here, the one of the three built without arguments.
    state = std::make_shared<State>();
  }
  // Set after construction, through the test's access, so no loop really runs and nothing is asked
  // of a line.
  TestAccess::set_running(*state, running);
  return state;
}

// Checks both which holder is named when several hold the line and that each one is enough by
// itself.
TEST(LineIdle, EachHolderInOrder) {
  struct Case {
    std::string_view holder;
    std::function<void(AppModel&)> hold;
  };
  // The order of the rows is part of what is tested: line_holder() must name the earliest row that
  // holds. A new holder belongs at the place where line_holder() looks for it.
  const std::vector<Case> cases = {
      {"busy", [](AppModel& m) { TestAccess::set_busy(m, true); }},
      {"scanning", [](AppModel& m) { TestAccess::set_scanning(m.readings(), true); }},
      {"reading", [](AppModel& m) { TestAccess::set_reading(m.readings(), {"7FF0:00000002"}); }},
      {"monitor", [](AppModel& m) { TestAccess::set_monitor(m.monitor_model(), loop<MonitorState>(true)); }},
      {"line monitor",
       [](AppModel& m) { TestAccess::set_line_monitor(m.monitor_model(), loop<LineMonitorState>(true)); }},
      {"identify walk",
       [](AppModel& m) { TestAccess::set_walk(m.output_model(), loop<IdentifyWalkState>(true)); }},
      {"channel walk", [](AppModel& m) { TestAccess::set_channel_walk(m.output_model(), ChannelWalkState{}); }},
      {"sweep", [](AppModel& m) { TestAccess::set_sweep(m.output_model(), SweepState{}); }},
      {"dmx sheet", [](AppModel& m) { TestAccess::set_dmx(m.output_model(), DmxState{}); }},
      {"dmx hold",
       [](AppModel& m) { TestAccess::set_dmx_hold(m.output_model(), tasks::output::HoldReport{}); }},
      {"load test", [](AppModel& m) { TestAccess::set_show_load_test(m.monitor_model(), true); }},
      {"finish", [](AppModel& m) { TestAccess::set_finish(m.repair_model(), FinishState{}); }},
      {"config edit", [](AppModel& m) { TestAccess::set_config_edit(m.change_model(), ConfigEdit{}); }},
      {"line plan", [](AppModel& m) { TestAccess::set_line_plan(m.plan_model(), LinePlanState{}); }},
      {"label edit", [](AppModel& m) { TestAccess::set_label_edit(m.change_model(), LabelEdit{}); }},
      {"template",
       [](AppModel& m) { TestAccess::set_template_sheet(m.repair_model(), TemplateState{}); }},
      {"assistant driving", [](AppModel& m) { TestAccess::set_agent_driving(m.agent_model(), true); }},
      {"assistant monitoring",
       [](AppModel& m) { TestAccess::set_agent_monitor_uids(m.agent_model(), {"7FF0:00000002"}); }},
  };
  ModelServicesForTest test;
  AppModel model(test.services());
  EXPECT_FALSE(model.watch_model().line_holder());
  // Holding from the last to the first: each newly held one is the first found.
  for (auto c = cases.rbegin(); c != cases.rend(); ++c) {
    // Nothing is let go between turns, so the holds pile up. "assistant monitoring" holds alone
    // first, then "assistant driving" joins it and must be named instead, and so on until "busy"
    // is named over all the others. A holder looked for too late would leave a later row's name
    // standing.
    c->hold(model);
    EXPECT_EQ(model.watch_model().line_holder(), c->holder);
  }
  // Each alone holds the line too.
  for (const auto& c : cases) {
    // A fresh model for each row, since in the one above the other holds would hide a holder that
    // is named only in company.
    AppModel alone(test.services());
    c.hold(alone);
    EXPECT_EQ(alone.watch_model().line_holder(), c.holder);
  }
}

// Having a state is not enough for these three, unlike the sweep or the DMX sheet, which hold the
// line as soon as their state is set.
TEST(LineIdle, StoppedLoopsDoNotHold) {
  ModelServicesForTest test;
  AppModel model(test.services());
  TestAccess::set_monitor(model.monitor_model(), loop<MonitorState>(false));
  TestAccess::set_line_monitor(model.monitor_model(), loop<LineMonitorState>(false));
  TestAccess::set_walk(model.output_model(), loop<IdentifyWalkState>(false));
  EXPECT_FALSE(model.watch_model().line_holder());
}

}  // namespace line_idle_test
}  // namespace veltrix::appmodel
