#include "veltrix/appmodel/watch/line_idle.hpp"

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

std::optional<std::string_view> line_holder(const AppModel& m) {
  if (m.busy()) return "busy";
  if (m.scanning()) return "scanning";
  if (!m.reading().empty()) return "reading";
  if (m.monitor() && m.monitor()->running()) return "monitor";
  if (m.line_monitor() && m.line_monitor()->running()) return "line monitor";
  if (m.walk() && m.walk()->running()) return "identify walk";
  if (m.channel_walk()) return "channel walk";
  if (m.sweep()) return "sweep";
  if (m.dmx()) return "dmx sheet";
  if (m.dmx_hold()) return "dmx hold";
  if (m.show_load_test()) return "load test";
  if (m.finish()) return "finish";
  if (m.config_edit()) return "config edit";
  if (m.line_plan()) return "line plan";
  if (m.label_edit()) return "label edit";
  if (m.template_sheet()) return "template";
  if (m.agent_driving()) return "assistant driving";
  if (!m.agent_monitor_uids().empty()) return "assistant monitoring";
  return std::nullopt;
}

}  // namespace veltrix::appmodel
