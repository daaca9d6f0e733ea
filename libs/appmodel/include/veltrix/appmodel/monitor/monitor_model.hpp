#pragma once
// MonitorModel: the one-unit and whole-line monitors and the load test.
// Owned by the application model and reached through it (`model.monitor_model()`);
// each field has its change signal, and an equal write stays silent. GUI thread only.

#include <qcoro/qcorotask.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/line_client_ptr.hpp"
#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/appmodel/store_changed.hpp"
#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/client/line/task_requests.hpp"
#include "veltrix/tasks/load/load_planned.hpp"

namespace veltrix::appmodel {

class AppModel;
class CoreActions;
class CoreFacts;
struct LineLetGo;
class ReadingModel;
class WatchModel;
namespace monitor_detail {
struct LineMonitorWriters;
struct MonitorWriters;
}  // namespace monitor_detail

class MonitorModel final : public QObject {
  Q_OBJECT

 public:
  // Acts through the core's actions and reads its facts; a monitor's
  // baselines enter through the reading model's door, and the watch is shown
  // the line monitor. All are made before this model and outlive it. Names
  // its holds of the line with the core.
  MonitorModel(CoreActions& actions, const CoreFacts& facts, ReadingModel& reading,
               WatchModel& watch)
      : actions_(actions), facts_(facts), reading_(reading), watch_(watch) {
    follow_line_let_go();
    name_line_holds();
  }


  // the one-unit monitor
  const std::shared_ptr<MonitorState>& monitor() const { return monitor_; }
  // the load test sheet shows
  bool show_load_test() const { return show_load_test_; }
  // the last load test's result
  const std::optional<tasks::load::LoadReport>& load_result() const { return load_result_; }
  // the whole-line monitor
  const std::shared_ptr<LineMonitorState>& line_monitor() const { return line_monitor_; }
  // stops a monitor and fetches its summary
  const std::optional<TaskHandle>& monitor_stopping() const { return monitor_stopping_; }
  // the line a monitor runs on
  const LineClientPtr& monitor_client() const { return monitor_client_; }

  // --- monitors and the load test
  void start_monitor(std::chrono::milliseconds interval);
  void start_line_monitor(std::chrono::milliseconds interval, bool sensors);
  // Cancels the polls, marks the monitors stopped and stops monitoring on
  // the line in a task of its own (monitor_stopping), busy while it works.
  void stop_monitor();
  // Shows the load test on the monitor, first starting a monitor of the
  // selected unit unless one runs on it already.
  void load_test();
  // The load test sheet closed (however it was dismissed): a monitor it
  // started that took no run is stopped and let go, also one still
  // starting, so that a cancelled sheet leaves nothing running.
  void close_load_test();
  // The engine's plan of a run; none without a line. Failures go to the caller.
  QCoro::Task<std::optional<tasks::load::LoadPlanned>> load_plan(std::int64_t level,
                                                                       std::int64_t seconds,
                                                                       client::LevelPairs slots);
  void start_load(std::int64_t level, std::int64_t seconds, const client::LevelPairs& slots);
  // Ends the run early; the poll in progress is cut short first.
  void stop_load();
  // A load run holds the monitored unit now.
  bool under_load() const;
  // The banner of the last run's result, dismissed.
  void dismiss_load_result() { set_load_result(std::nullopt); }

 Q_SIGNALS:
  void monitor_changed();
  void show_load_test_changed();
  void load_result_changed();
  void line_monitor_changed();
  void monitor_stopping_changed();
  void monitor_client_changed();
  // A monitor, of one unit or of the line, has started on the line: the
  // technician's monitoring takes over from an assistant's.
  void monitor_started();

 private:
  // The writers of the fields above that only this model's own work
  // changes: its alone (tests through their own TestAccess).
  friend struct TestAccess;
  void set_monitor(const std::shared_ptr<MonitorState>& value) {
    if (store_changed(monitor_, value)) Q_EMIT monitor_changed();
  }
  void set_show_load_test(bool value) {
    if (store_changed(show_load_test_, value)) Q_EMIT show_load_test_changed();
  }
  void set_line_monitor(const std::shared_ptr<LineMonitorState>& value) {
    if (store_changed(line_monitor_, value)) Q_EMIT line_monitor_changed();
  }
  void set_monitor_stopping(const std::optional<TaskHandle>& value) {
    if (store_changed(monitor_stopping_, value)) Q_EMIT monitor_stopping_changed();
  }
  void set_monitor_client(const LineClientPtr& value) {
    if (store_changed(monitor_client_, value)) Q_EMIT monitor_client_changed();
  }
  // The last run's result, which the banner dismisses through
  // dismiss_load_result; a poll apart from the model is handed this writer.
  void set_load_result(const std::optional<tasks::load::LoadReport>& value) {
    if (store_changed(load_result_, value)) Q_EMIT load_result_changed();
  }

  // The records' writers, which this model alone may name, for its work
  // that runs apart from it (src/monitor/record_writers.hpp).
  static monitor_detail::MonitorWriters monitor_writers();
  static monitor_detail::LineMonitorWriters line_monitor_writers();

  // Lets go of this feature's work when its line is let go or released to
  // quit (line_let_go.hpp); in src/monitor/line_let_go.cpp.
  void follow_line_let_go();
  void let_go_of_line(LineLetGo& going);
  // In src/monitor/line_holds.cpp.
  void name_line_holds();
  CoreActions& actions_;
  const CoreFacts& facts_;
  ReadingModel& reading_;
  WatchModel& watch_;
  std::shared_ptr<MonitorState> monitor_;
  bool show_load_test_{false};
  std::optional<tasks::load::LoadReport> load_result_;
  std::shared_ptr<LineMonitorState> line_monitor_;
  std::optional<TaskHandle> monitor_stopping_;
  // Every poll task started and not yet ended, its record's or one stopped,
  // replaced or let go by a newer start, which may still wait on its last
  // poll: a let-go abandons them all.
  std::vector<TaskHandle> polls_;
  void keep_poll(const TaskHandle& poll) {
    std::erase_if(polls_, [](const TaskHandle& kept) { return kept.done().isFinished(); });
    polls_.push_back(poll);
  }
  LineClientPtr monitor_client_;
  // Each stop task not yet ended and the line it was asked on: a monitor
  // started on another line (a rig's other universe) takes the client over
  // while a stop still works on the first, and a let-go ends the engine's
  // monitor on each of those lines.
  std::vector<std::pair<TaskHandle, LineClientPtr>> stops_on_;
  void keep_stop(const TaskHandle& stop, const LineClientPtr& line) {
    std::erase_if(stops_on_, [](const auto& kept) { return kept.first.done().isFinished(); });
    stops_on_.emplace_back(stop, line);
  }
  // Each start of a unit's monitor is numbered; the one the open load test
  // sheet made (none once a run took it), and one whose sheet closed before
  // it stood.
  std::uint64_t monitor_starts_ = 0;
  std::optional<std::uint64_t> load_test_start_;
  std::optional<std::uint64_t> unwanted_start_;
  // Each stop that asks the line is counted: a start answered after a stop
  // asked behind it was ended by that stop on the line.
  std::uint64_t monitor_stops_ = 0;
  // The record the last start that stood made, and that start's number.
  std::weak_ptr<MonitorState> standing_;
  std::uint64_t standing_start_ = 0;
};

}  // namespace veltrix::appmodel
