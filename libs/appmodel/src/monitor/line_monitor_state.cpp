#include "veltrix/appmodel/states/line_monitor_state.hpp"

#include <algorithm>
#include <limits>

#include "veltrix/appmodel/states/kept_window.hpp"
#include "veltrix/client/records/sensor_reading.hpp"
#include "veltrix/client/tasks/monitor_event.hpp"

namespace veltrix::appmodel {

LineMonitorState::LineMonitorState(const session::LineStart& start,
                                   std::chrono::milliseconds interval, bool sensors,
                                   std::chrono::system_clock::time_point started_at,
                                   QObject* parent)
    : LineMonitorState(session::LineStart(start), interval, sensors, started_at, parent) {}

LineMonitorState::LineMonitorState(session::LineStart&& start, std::chrono::milliseconds interval,
                                   bool sensors, std::chrono::system_clock::time_point started_at,
                                   QObject* parent)
    : LoopState(parent), failed(std::move(start.fail)), sensors(sensors), started_at(started_at) {
  uids.reserve(start.baseline.size());
  for (auto& snapshot : start.baseline) {
    std::string uid = snapshot.uid.to_string();
    uids.push_back(uid);
    if (!baselines.contains(uid))
      baselines.emplace(std::move(uid),
                        std::make_shared<const findings::snapshot::DiagnosticSnapshot>(std::move(snapshot)));
  }
  start.baseline.clear();
  interval_ = interval;
}

std::string LineMonitorState::name(const std::string& uid) const {
  auto found = baselines.find(uid);
  if (found == baselines.end()) return uid;
  const auto& identity = found->second->identity;
  if (identity.device_label && !identity.device_label->shown.empty())
    return identity.device_label->shown;
  if (identity.model_description) return identity.model_description->shown;
  return uid;
}

bool LineMonitorState::answering(const std::string& uid) const {
  const auto& samples = latest();
  auto found = samples.find(uid);
  return found == samples.end() || found->second.responded;
}

std::vector<std::string> LineMonitorState::silent_now() const {
  std::vector<std::string> out;
  const auto& samples = latest();
  for (const auto& uid : uids) {
    auto found = samples.find(uid);
    if (found != samples.end() && !found->second.responded) out.push_back(uid);
  }
  return out;
}

void LineMonitorState::set_history(const HistoryByUid& value) {
  std::size_t dropped = 0;
  HistoryByUid kept;
  std::map<std::string, std::size_t> unit_dropped;
  for (const auto& [uid, samples] : value) {
    std::size_t of_unit = 0;
    kept.emplace(uid, newest_within(samples, kKeptSamples, of_unit));
    if (of_unit) unit_dropped[uid] = of_unit;
    dropped += of_unit;
  }
  if (kept == history_ && unit_dropped == unit_samples_dropped_) return;
  history_ = std::move(kept);
  samples_dropped_ = dropped;
  unit_samples_dropped_ = std::move(unit_dropped);
  Q_EMIT history_changed();
}

std::size_t LineMonitorState::samples_dropped(const std::string& uid) const {
  auto found = unit_samples_dropped_.find(uid);
  return found == unit_samples_dropped_.end() ? 0 : found->second;
}

void LineMonitorState::add_samples(std::span<const std::pair<std::string, Sample>> fresh) {
  if (fresh.empty()) return;
  for (const auto& [uid, sample] : fresh) {
    std::size_t of_unit = 0;
    append_within(history_[uid], std::span<const Sample>(&sample, 1), kKeptSamples, of_unit);
    if (of_unit) unit_samples_dropped_[uid] += of_unit;
    samples_dropped_ += of_unit;
  }
  Q_EMIT history_changed();
}

void LineMonitorState::tally(std::span<const LineEvent> fresh) {
  for (const auto& event : fresh) {
    auto entry = tallies_.try_emplace(event.uid.to_string(), 0, client::severity(event)).first;
    entry->second.first += 1;
    entry->second.second = std::max(entry->second.second, client::severity(event));
  }
}

void LineMonitorState::set_events(const std::vector<LineEvent>& value) {
  std::size_t dropped = 0;
  std::vector<LineEvent> kept = newest_within(value, kKeptEvents, dropped);
  tallies_.clear();
  tally(value);
  if (kept == events_ && dropped == events_dropped_) return;
  events_ = std::move(kept);
  events_dropped_ = dropped;
  Q_EMIT events_changed();
}

void LineMonitorState::add_events(std::span<const LineEvent> fresh) {
  if (fresh.empty()) return;
  tally(fresh);
  append_within(events_, fresh, kKeptEvents, events_dropped_);
  Q_EMIT events_changed();
}

LineMonitorState::Severity LineMonitorState::worst(const std::string& uid) const {
  auto found = baselines.find(uid);
  Severity result = found == baselines.end() ? Severity::Ok : found->second->rollup;
  if (auto tallied = tallies_.find(uid); tallied != tallies_.end())
    result = std::max(result, tallied->second.second);
  if (!answering(uid)) return Severity::Error;
  return result;
}

int LineMonitorState::events_of(const std::string& uid) const {
  auto tallied = tallies_.find(uid);
  return tallied == tallies_.end() ? 0 : tallied->second.first;
}

std::optional<LineMonitorState::WorstSensor> LineMonitorState::worst_sensor(
    const std::string& uid) const {
  if (!sensors) return std::nullopt;
  auto baseline = baselines.find(uid);
  if (baseline == baselines.end()) return std::nullopt;
  const auto& samples = latest();
  auto sample = samples.find(uid);
  if (sample == samples.end()) return std::nullopt;

  struct Kept {
    MonitorState::MonitoredSensor sensor;
    Severity severity;
    double position;
  };
  std::optional<Kept> best;
  for (auto& sensor : MonitorState::sensors(*baseline->second)) {
    const auto& readings = sample->second.sensors;
    auto entry = std::find_if(readings.begin(), readings.end(), [&sensor](const auto& reading) {
      return reading.sub_device == sensor.sub_device && reading.number == sensor.reading.number;
    });
    if (entry == readings.end()) continue;
    // Where the value stands in the normal band: 0 at its low end, 1 at its
    // high end; a sensor without a usable band stands below every other.
    double position = -std::numeric_limits<double>::infinity();
    std::vector<double> band = client::normal_band(sensor.reading);
    if (band.size() == 2 && band[0] < band[1])
      position = (entry->value - band[0]) / (band[1] - band[0]);
    if (!best || entry->severity > best->severity ||
        (entry->severity == best->severity && position > best->position))
      best = Kept{std::move(sensor), entry->severity, position};
  }
  if (!best) return std::nullopt;

  const auto& all = history();
  auto unit_history = all.find(uid);
  std::vector<Sample> none;
  const auto& samples_of = unit_history == all.end() ? none : unit_history->second;
  std::optional<double> from;
  if (samples_dropped(uid) == 0) from = best->sensor.reading.value;
  auto trend = client::SensorTrend::from_samples(samples_of, best->sensor.sub_device,
                                                 best->sensor.reading.number, from,
                                                 baseline->second->taken_at_unix_ms);
  return WorstSensor{std::move(best->sensor), best->severity, std::move(trend)};
}

}  // namespace veltrix::appmodel
