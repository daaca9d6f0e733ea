#pragma once
// The monitor records' writers, the monitor model's own, handed to the work
// that runs apart from it on a record: a poll taken in, a failed poll, a
// load run ended, a record ended and the stop's summaries. Made by the
// model (`MonitorModel::monitor_writers`, `line_monitor_writers`), which
// alone may name them.
//
//   const auto write = MonitorModel::monitor_writers();
//   (record.*write.polls)(record.polls() + 1);

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/monitor/monitor_model.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/loop_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"

namespace veltrix::appmodel::monitor_detail {

struct MonitorWriters {
  void (LoopState::*running)(bool);
  void (MonitorState::*ended)(bool);
  void (MonitorState::*polls)(int);
  void (MonitorState::*latest)(const std::optional<MonitorState::Sample>&);
  void (MonitorState::*add_sample)(const MonitorState::Sample&);
  void (MonitorState::*add_events)(std::span<const MonitorState::Event>);
  void (MonitorState::*load)(const std::optional<MonitorState::LoadHold>&);
  void (MonitorState::*loads)(const std::vector<MonitorState::LoadReport>&);
  void (MonitorState::*summary)(const std::optional<MonitorState::Summary>&);
};

struct LineMonitorWriters {
  void (LoopState::*running)(bool);
  void (LineMonitorState::*ended)(bool);
  void (LineMonitorState::*polls)(int);
  void (LineMonitorState::*latest)(const LineMonitorState::SamplesByUid&);
  void (LineMonitorState::*add_samples)(
      std::span<const std::pair<std::string, LineMonitorState::Sample>>);
  void (LineMonitorState::*add_events)(std::span<const LineMonitorState::LineEvent>);
  void (LineMonitorState::*summary)(const std::optional<LineMonitorState::Summary>&);
};

}  // namespace veltrix::appmodel::monitor_detail

namespace veltrix::appmodel {

inline monitor_detail::MonitorWriters MonitorModel::monitor_writers() {
  return {&LoopState::set_running,   &MonitorState::set_ended,  &MonitorState::set_polls,
          &MonitorState::set_latest, &MonitorState::add_sample, &MonitorState::add_events,
          &MonitorState::set_load,   &MonitorState::set_loads,  &MonitorState::set_summary};
}

inline monitor_detail::LineMonitorWriters MonitorModel::line_monitor_writers() {
  return {&LoopState::set_running,        &LineMonitorState::set_ended,
          &LineMonitorState::set_polls,   &LineMonitorState::set_latest,
          &LineMonitorState::add_samples, &LineMonitorState::add_events,
          &LineMonitorState::set_summary};
}

}  // namespace veltrix::appmodel
