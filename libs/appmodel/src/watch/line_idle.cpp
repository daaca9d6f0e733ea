#include "veltrix/appmodel/watch/watch_model.hpp"

#include "veltrix/appmodel/agent/agent_model.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/plan/plan_model.hpp"
#include "veltrix/appmodel/reading/readings.hpp"
#include "veltrix/appmodel/repair/repair_model.hpp"

namespace veltrix::appmodel {

std::optional<std::string_view> WatchModel::line_holder() const {
  const Holders& m = *holders_;
  if (facts_.busy()) return "busy";
  if (readings_.scanning()) return "scanning";
  if (!readings_.reading().empty()) return "reading";
  if (m.monitor.monitor() && m.monitor.monitor()->running()) return "monitor";
  if (m.monitor.line_monitor() && m.monitor.line_monitor()->running())
    return "line monitor";
  if (m.output.walk_running()) return "identify walk";
  if (m.output.channel_walk_open()) return "channel walk";
  if (m.output.sweep_open()) return "sweep";
  if (m.output.dmx_sheet_open()) return "dmx sheet";
  if (m.output.dmx_held()) return "dmx hold";
  if (m.monitor.show_load_test()) return "load test";
  if (m.repair.finish()) return "finish";
  if (m.change.config_edit()) return "config edit";
  if (m.plan.line_plan()) return "line plan";
  if (m.change.label_edit()) return "label edit";
  if (m.repair.template_sheet()) return "template";
  if (m.agent.agent_driving()) return "assistant driving";
  if (!m.agent.agent_monitor_uids().empty()) return "assistant monitoring";
  return std::nullopt;
}

}  // namespace veltrix::appmodel
