#include "veltrix/appmodel/watch/line_idle.hpp"

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"

namespace veltrix::appmodel {

std::optional<std::string_view> line_holder(const AppModel& m) {
  if (m.busy()) return "busy";
  if (m.readings().scanning()) return "scanning";
  if (!m.readings().reading().empty()) return "reading";
  if (m.monitor_model().monitor() && m.monitor_model().monitor()->running()) return "monitor";
  if (m.monitor_model().line_monitor() && m.monitor_model().line_monitor()->running())
    return "line monitor";
  if (m.output_facts().walk_running()) return "identify walk";
  if (m.output_facts().channel_walk_open()) return "channel walk";
  if (m.output_facts().sweep_open()) return "sweep";
  if (m.output_facts().dmx_sheet_open()) return "dmx sheet";
  if (m.output_facts().dmx_held()) return "dmx hold";
  if (m.monitor_model().show_load_test()) return "load test";
  if (m.repair_model().finish()) return "finish";
  if (m.change_model().config_edit()) return "config edit";
  if (m.plan_model().line_plan()) return "line plan";
  if (m.change_model().label_edit()) return "label edit";
  if (m.repair_model().template_sheet()) return "template";
  if (m.agent_model().agent_driving()) return "assistant driving";
  if (!m.agent_model().agent_monitor_uids().empty()) return "assistant monitoring";
  return std::nullopt;
}

}  // namespace veltrix::appmodel
