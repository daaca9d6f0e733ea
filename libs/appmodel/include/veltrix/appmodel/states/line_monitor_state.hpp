#pragma once
// LineMonitorState: the record of one line monitor session: the units of one
// line (a rig universe or the single line) watched together, each unit's
// reading when the session began, its latest sample and sample history, the
// line's events and the summary fetched when it was stopped; with what the
// views derive from it (a unit's name, whether it answers, its worst
// severity, its event count and its worst sensor). The monitor model alone
// writes it: its poll task fills it, the stop ends it; the views read it.
// A session may run for days: the record keeps each unit's newest
// kKeptSamples samples and the line's newest kKeptEvents events, while each
// unit's event count and worst event stay those of the whole session. GUI
// thread.
//
//   LineMonitorState line(start, 2s, /*sensors=*/true, clock.now());
//   line.silent_now();         // the units whose latest sample went unanswered
//   line.worst_sensor(uid);    // the sensor standing highest in its band

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/states/loop_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/client/trends/sensor_trend.hpp"
#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/monitor/line_summary.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/session/line_start.hpp"
#include "veltrix/appmodel/store_changed.hpp"

namespace veltrix::appmodel {

class MonitorModel;
struct TestAccess;

class LineMonitorState : public LoopState {
  Q_OBJECT

 public:
  using Sample = tasks::poll::LeanSample;
  using LineEvent = tasks::poll::LineEvent;
  using Severity = findings::assess::Severity;
  using Summary = tasks::monitor::LineSummary;
  using Snapshot = client::SnapshotCache::Snapshot;
  using SamplesByUid = std::map<std::string, Sample>;
  using HistoryByUid = std::map<std::string, std::vector<Sample>>;

  // The most samples kept per unit (the line's views draw 120 points of a
  // unit's trend) and events kept for the line.
  static constexpr std::size_t kKeptSamples = 600;
  static constexpr std::size_t kKeptEvents = 5000;

  // The sensor of a unit a line view shows: the one worst off.
  struct WorstSensor {
    MonitorState::MonitoredSensor sensor;
    Severity severity = Severity::Ok;
    client::SensorTrend trend;

    friend bool operator==(const WorstSensor&, const WorstSensor&) = default;
  };

  // From the engine's start: the units in its order (a UID the engine gave
  // twice keeps both places, so samples still pair by place, and its first
  // baseline), started at `started_at`. A start passed as an rvalue gives
  // its baselines over rather than being copied; the model shares them.
  LineMonitorState(const session::LineStart& start, std::chrono::milliseconds interval,
                   bool sensors, std::chrono::system_clock::time_point started_at,
                   QObject* parent = nullptr);
  LineMonitorState(session::LineStart&& start, std::chrono::milliseconds interval,
                   bool sensors, std::chrono::system_clock::time_point started_at,
                   QObject* parent = nullptr);

  // Fixed at the start.
  std::vector<std::string> uids;
  std::map<std::string, Snapshot> baselines;  // never null
  std::vector<text::Sentence> failed;  // units the start could not read
  bool sensors = false;                             // polls read sensor values
  std::optional<std::uint16_t> universe;            // none on a single line
  std::chrono::system_clock::time_point started_at;

  std::chrono::milliseconds interval() const { return interval_; }
  // each unit's sample of the last counted poll that carried one for it
  const SamplesByUid& latest() const { return latest_; }
  // each unit's newest kKeptSamples samples, in poll order
  const HistoryByUid& history() const {
    return history_;
  }
  // samples no longer kept, over every unit
  std::size_t samples_dropped() const { return samples_dropped_; }
  // samples of the unit no longer kept
  std::size_t samples_dropped(const std::string& uid) const;
  // the newest kKeptEvents of the line's events, in the engine's order
  const std::vector<LineEvent>& events() const {
    return events_;
  }
  // events no longer kept
  std::size_t events_dropped() const { return events_dropped_; }
  // every event of the session, the dropped ones too
  std::size_t event_count() const { return events_dropped_ + events().size(); }
  int polls() const { return polls_; }
  bool ended() const { return ended_; }
  const std::optional<Summary>& summary() const { return summary_; }

  // The unit's device label when not empty, else its model description (even
  // empty), else the UID; the UID too for a unit without a baseline.
  std::string name(const std::string& uid) const;
  // Whether its latest sample answered; a unit never sampled answers.
  bool answering(const std::string& uid) const;
  // The units, in line order, whose latest sample went unanswered.
  std::vector<std::string> silent_now() const;
  // Its baseline's rollup raised by its events' severities (every event of
  // the session, kept or not); error while it is silent.
  Severity worst(const std::string& uid) const;
  // How many of the line's events are about the unit, the dropped ones too.
  int events_of(const std::string& uid) const;
  // With sensors watched and a sample in: the baseline's sensor worst off in
  // the latest sample (the highest severity, then the highest place in its
  // normal band; the first in sensor order on a tie), with its trend (from
  // the baseline's reading while none of the unit's samples was dropped).
  std::optional<WorstSensor> worst_sensor(const std::string& uid) const;

 Q_SIGNALS:
  void interval_changed();
  void latest_changed();
  void history_changed();
  void events_changed();
  void polls_changed();
  void ended_changed();
  void summary_changed();

 private:
  // Written by the monitor model alone (tests through their own TestAccess).
  friend class MonitorModel;
  friend struct TestAccess;
  void set_interval(std::chrono::milliseconds value) {
    if (store_changed(interval_, value)) Q_EMIT interval_changed();
  }
  void set_latest(const SamplesByUid& value) {
    if (store_changed(latest_, value)) Q_EMIT latest_changed();
  }
  // Keeps each unit's newest kKeptSamples of `value`.
  void set_history(const HistoryByUid& value);
  // Appends one poll's samples, unit by unit in place order, dropping each
  // unit's oldest past kKeptSamples.
  void add_samples(std::span<const std::pair<std::string, Sample>> fresh);
  // Keeps the newest kKeptEvents of `value`; the units' counts and worst
  // events become those of the whole of `value`.
  void set_events(const std::vector<LineEvent>& value);
  // Appends a poll's events, dropping the oldest past kKeptEvents; the
  // units' counts and worst events take them in.
  void add_events(std::span<const LineEvent> fresh);
  void set_polls(int value) {
    if (store_changed(polls_, value)) Q_EMIT polls_changed();
  }
  void set_ended(bool value) {
    if (store_changed(ended_, value)) Q_EMIT ended_changed();
  }
  void set_summary(const std::optional<Summary>& value) {
    if (store_changed(summary_, value)) Q_EMIT summary_changed();
  }

  // Takes the events into the units' counts and worst severities.
  void tally(std::span<const LineEvent> fresh);

  // Per unit over every event of the session: how many, and the worst.
  std::map<std::string, std::pair<int, Severity>> tallies_;
  // The growing lists: a poll appends in place, and each change says so
  // through history_changed or events_changed.
  HistoryByUid history_;
  std::vector<LineEvent> events_;
  std::size_t samples_dropped_ = 0;
  std::map<std::string, std::size_t> unit_samples_dropped_;
  std::size_t events_dropped_ = 0;

  std::chrono::milliseconds interval_{};
  SamplesByUid latest_{};
  int polls_{0};
  bool ended_{false};
  std::optional<Summary> summary_{};
};

}  // namespace veltrix::appmodel
