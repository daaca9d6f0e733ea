// The line is idle only while nothing holds it; each holder, in order.

#include "veltrix/appmodel/watch/line_idle.hpp"

#include <gtest/gtest.h>

#include "model_fixture.hpp"

namespace veltrix::appmodel {
namespace line_idle_test {

template <class State>
std::shared_ptr<State> loop(bool running) {
  std::shared_ptr<State> state;
  if constexpr (std::is_same_v<State, LineMonitorState>) {
    state = std::make_shared<State>(session::LineStart{}, std::chrono::seconds(2), false,
                                    std::chrono::system_clock::time_point{});
  } else if constexpr (std::is_same_v<State, MonitorState>) {
    state = std::make_shared<State>("7FF0:00000001", Snapshot{}, std::chrono::seconds(2));
  } else {
    state = std::make_shared<State>();
  }
  state->set_running(running);
  return state;
}

TEST(LineIdle, EachHolderInOrder) {
  struct Case {
    std::string_view holder;
    std::function<void(AppModel&)> hold;
  };
  const std::vector<Case> cases = {
      {"busy", [](AppModel& m) { m.set_busy(true); }},
      {"scanning", [](AppModel& m) { m.set_scanning(true); }},
      {"reading", [](AppModel& m) { m.set_reading({"7FF0:00000002"}); }},
      {"monitor", [](AppModel& m) { m.set_monitor(loop<MonitorState>(true)); }},
      {"line monitor", [](AppModel& m) { m.set_line_monitor(loop<LineMonitorState>(true)); }},
      {"identify walk", [](AppModel& m) { m.set_walk(loop<IdentifyWalkState>(true)); }},
      {"channel walk", [](AppModel& m) { m.set_channel_walk(ChannelWalkState{}); }},
      {"sweep", [](AppModel& m) { m.set_sweep(SweepState{}); }},
      {"dmx sheet", [](AppModel& m) { m.set_dmx(DmxState{}); }},
      {"dmx hold", [](AppModel& m) { m.set_dmx_hold(diagnostics::output::HoldReport{}); }},
      {"load test", [](AppModel& m) { m.set_show_load_test(true); }},
      {"finish", [](AppModel& m) { m.set_finish(FinishState{}); }},
      {"config edit", [](AppModel& m) { m.set_config_edit(ConfigEdit{}); }},
      {"line plan", [](AppModel& m) { m.set_line_plan(LinePlanState{}); }},
      {"label edit", [](AppModel& m) { m.set_label_edit(LabelEdit{}); }},
      {"template", [](AppModel& m) { m.set_template_sheet(TemplateState{}); }},
      {"assistant driving", [](AppModel& m) { m.set_agent_driving(true); }},
      {"assistant monitoring", [](AppModel& m) { m.set_agent_monitor_uids({"7FF0:00000002"}); }},
  };
  ModelServicesForTest test;
  AppModel model(test.services());
  EXPECT_TRUE(line_idle(model));
  // Holding from the last to the first: each newly held one is the first found.
  for (auto c = cases.rbegin(); c != cases.rend(); ++c) {
    c->hold(model);
    EXPECT_EQ(line_holder(model), c->holder);
  }
  // Each alone holds the line too.
  for (const auto& c : cases) {
    AppModel alone(test.services());
    c.hold(alone);
    EXPECT_EQ(line_holder(alone), c.holder);
  }
}

TEST(LineIdle, StoppedLoopsDoNotHold) {
  ModelServicesForTest test;
  AppModel model(test.services());
  model.set_monitor(loop<MonitorState>(false));
  model.set_line_monitor(loop<LineMonitorState>(false));
  model.set_walk(loop<IdentifyWalkState>(false));
  EXPECT_TRUE(line_idle(model));
}

}  // namespace line_idle_test
}  // namespace veltrix::appmodel
