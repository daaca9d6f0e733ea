#pragma once
// MonitorState: the record of one unit's monitor session: the unit, the
// reading taken when it began, every sample and event its polls brought,
// the load runs that ended meanwhile and the summary fetched when it was
// stopped. The monitor model alone writes it: its poll task fills it, the
// stop ends it; the views only read it. While a load holds the unit the
// record keeps the computer awake through the platform's sleep inhibitor:
// taken when a load appears, given back when it goes or the record does.
// A session may run for days: the record keeps the newest kKeptSamples
// samples and kKeptEvents events, the older ones counted as dropped (the
// engine's summary still covers every poll). GUI thread.
//
//   auto state = std::make_shared<MonitorState>(uid, baseline, 2s, platform);
//   state->set_load(hold);       // the model's own: the computer stays awake
//   state->set_load(std::nullopt);

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/appmodel/states/loop_state.hpp"
#include "veltrix/client/line/snapshot_cache.hpp"
#include "veltrix/client/trends/sensor_trend.hpp"
#include "veltrix/tasks/load/load_hold.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/tasks/monitor/session_summary.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/appmodel/store_changed.hpp"

namespace veltrix::appmodel {

class MonitorModel;
class PlatformServices;
struct TestAccess;

class MonitorState : public LoopState {
  Q_OBJECT

 public:
  using Snapshot = client::SnapshotCache::Snapshot;
  using Sample = tasks::poll::LeanSample;
  using Event = tasks::poll::Event;
  using LoadHold = tasks::load::LoadHold;
  using LoadReport = tasks::load::LoadReport;
  using Summary = tasks::monitor::SessionSummary;
  // A stretch of the session chart, seconds since the baseline, lower ≤ upper.
  using Band = std::pair<double, double>;

  // The most samples and events the record keeps: two hours of polls at the
  // pane's usual 2 s (the chart draws 600 of them), and the newest thousand
  // changes.
  static constexpr std::size_t kKeptSamples = 3600;
  static constexpr std::size_t kKeptEvents = 1000;

  // The reason the sleep inhibitor is taken with.
  static constexpr const char* kAwakeReason = "A fixture is under load";

  // One sensor of a monitored unit: the root device's (sub-device 0) or a
  // sub-device's, with its reading in the snapshot it came from.
  struct MonitoredSensor {
    std::uint16_t sub_device = 0;
    findings::snapshot::SensorReading reading;

    // sub-device × 256 + sensor number
    std::int64_t id() const;
    // the reading's name, "#<sub-device> <name>" for a sub-device's
    std::string display_name() const;

    friend bool operator==(const MonitoredSensor&, const MonitoredSensor&) = default;
  };

  // `platform` gives the sleep inhibitor; none: the computer is not kept awake.
  MonitorState(std::string uid, Snapshot baseline, std::chrono::milliseconds interval,
               std::shared_ptr<PlatformServices> platform = nullptr, QObject* parent = nullptr);
  // Gives back a sleep inhibitor still held.
  ~MonitorState() override;

  // The snapshot's root sensors in order, then each sub-device's in sub-device order.
  static std::vector<MonitoredSensor> sensors(const findings::snapshot::DiagnosticSnapshot& of);

  const std::string& uid() const { return uid_; }
  const Snapshot& baseline() const { return baseline_; }

  // the pause before each poll, read afresh before every pause
  std::chrono::milliseconds interval() const { return interval_; }
  // the sample of the last counted poll; none when it carried none
  const std::optional<Sample>& latest() const { return latest_; }
  // the newest kKeptSamples of the counted polls' samples, in poll order
  const std::vector<Sample>& history() const {
    return history_;
  }
  // samples the record no longer keeps
  std::size_t samples_dropped() const { return samples_dropped_; }
  // the newest kKeptEvents of the polls' events, in the engine's order
  const std::vector<Event>& events() const {
    return events_;
  }
  // events the record no longer keeps
  std::size_t events_dropped() const { return events_dropped_; }
  // every event of the session, the dropped ones too
  std::size_t event_count() const { return events_dropped_ + events().size(); }
  // The line of one sensor over the kept samples, from the baseline's
  // reading `baseline` at 0 s while no sample was dropped; after that it
  // starts at the oldest kept sample rather than join the baseline across
  // what is gone.
  client::SensorTrend trend_of(std::uint16_t sub_device, std::uint8_t number,
                               double baseline) const;
  // counted polls (a poll cut short is not counted)
  int polls() const { return polls_; }
  bool ended() const { return ended_; }
  // the engine's summary, written by the stop; none when that failed
  const std::optional<Summary>& summary() const { return summary_; }
  // the load run in progress as the last poll reported it
  const std::optional<LoadHold>& load() const { return load_; }
  // load runs that ended during the session, in the order they ended
  const std::vector<LoadReport>& loads() const { return loads_; }

  // The stretches a load held the unit: each ended run, then the run in
  // progress up to the newest sample (a zero-width band at its start while
  // there is none). It changes with loads, load and history: their signals
  // say when to read it again.
  std::vector<Band> load_bands() const;
  // Whether the sleep inhibitor is held now.
  bool awake() const { return awake_held_; }

 Q_SIGNALS:
  void interval_changed();
  void latest_changed();
  void history_changed();
  void events_changed();
  void polls_changed();
  void ended_changed();
  void summary_changed();
  void load_changed();
  void loads_changed();

 private:
  // Written by the monitor model alone (tests through their own TestAccess).
  friend class MonitorModel;
  friend struct TestAccess;
  void set_interval(std::chrono::milliseconds value) {
    if (store_changed(interval_, value)) Q_EMIT interval_changed();
  }
  void set_latest(const std::optional<Sample>& value) {
    if (store_changed(latest_, value)) Q_EMIT latest_changed();
  }
  // Keeps the newest kKeptSamples of `value`; the rest count as dropped.
  void set_history(const std::vector<Sample>& value);
  // Appends a poll's sample, dropping the oldest past kKeptSamples.
  void add_sample(const Sample& sample);
  // Keeps the newest kKeptEvents of `value`; the rest count as dropped.
  void set_events(const std::vector<Event>& value);
  // Appends a poll's events, dropping the oldest past kKeptEvents.
  void add_events(std::span<const Event> fresh);
  void set_polls(int value) {
    if (store_changed(polls_, value)) Q_EMIT polls_changed();
  }
  void set_ended(bool value) {
    if (store_changed(ended_, value)) Q_EMIT ended_changed();
  }
  void set_summary(const std::optional<Summary>& value) {
    if (store_changed(summary_, value)) Q_EMIT summary_changed();
  }
  // Also takes or gives back the sleep inhibitor (even for an equal value).
  void set_load(const std::optional<LoadHold>& value);
  void set_loads(const std::vector<LoadReport>& value) {
    if (store_changed(loads_, value)) Q_EMIT loads_changed();
  }

  void release_awake();

  std::string uid_;
  Snapshot baseline_;
  std::shared_ptr<PlatformServices> platform_;
  bool awake_held_ = false;
  std::optional<quint32> awake_cookie_;  // none when the desktop refused
  // The two growing lists: a poll appends in place, and each change says so
  // through history_changed or events_changed.
  std::vector<Sample> history_;
  std::vector<Event> events_;
  std::size_t samples_dropped_ = 0;
  std::size_t events_dropped_ = 0;

  std::chrono::milliseconds interval_{};
  std::optional<Sample> latest_{};
  int polls_{0};
  bool ended_{false};
  std::optional<Summary> summary_{};
  std::optional<LoadHold> load_{};
  std::vector<LoadReport> loads_{};
};

}  // namespace veltrix::appmodel
