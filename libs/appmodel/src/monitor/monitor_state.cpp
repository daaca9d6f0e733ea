#include "veltrix/appmodel/states/monitor_state.hpp"

#include <algorithm>

#include "veltrix/appmodel/platform_services.hpp"
#include "veltrix/appmodel/states/kept_window.hpp"
#include "veltrix/client/tasks/sensor_key.hpp"

namespace veltrix::appmodel {

MonitorState::MonitorState(std::string uid, Snapshot baseline, std::chrono::milliseconds interval,
                           std::shared_ptr<PlatformServices> platform, QObject* parent)
    : LoopState(parent),
      uid_(std::move(uid)),
      baseline_(std::move(baseline)),
      platform_(std::move(platform)) {
  interval_ = interval;
}

MonitorState::~MonitorState() {
  release_awake();
}

std::int64_t MonitorState::MonitoredSensor::id() const {
  return client::sensor_id(sub_device, reading.number);
}

std::string MonitorState::MonitoredSensor::display_name() const {
  return client::sensor_display_name(sub_device, reading.name);
}

std::vector<MonitorState::MonitoredSensor> MonitorState::sensors(
    const findings::snapshot::DiagnosticSnapshot& of) {
  std::vector<MonitoredSensor> out;
  for (const auto& reading : of.sensors) out.push_back({0, reading});
  for (const auto& sub : of.sub_devices)
    for (const auto& reading : sub.sensors) out.push_back({sub.number, reading});
  return out;
}

void MonitorState::set_history(const std::vector<Sample>& value) {
  std::size_t dropped = 0;
  std::vector<Sample> kept = newest_within(value, kKeptSamples, dropped);
  if (kept == history_ && dropped == samples_dropped_) return;
  history_ = std::move(kept);
  samples_dropped_ = dropped;
  Q_EMIT history_changed();
}

void MonitorState::add_sample(const Sample& sample) {
  append_within(history_, std::span<const Sample>(&sample, 1), kKeptSamples, samples_dropped_);
  Q_EMIT history_changed();
}

void MonitorState::set_events(const std::vector<Event>& value) {
  std::size_t dropped = 0;
  std::vector<Event> kept = newest_within(value, kKeptEvents, dropped);
  if (kept == events_ && dropped == events_dropped_) return;
  events_ = std::move(kept);
  events_dropped_ = dropped;
  Q_EMIT events_changed();
}

void MonitorState::add_events(std::span<const Event> fresh) {
  if (fresh.empty()) return;
  append_within(events_, fresh, kKeptEvents, events_dropped_);
  Q_EMIT events_changed();
}

client::SensorTrend MonitorState::trend_of(std::uint16_t sub_device, std::uint8_t number,
                                           double baseline) const {
  const std::uint64_t started = baseline_ ? baseline_->taken_at_unix_ms : 0;
  std::optional<double> from;
  if (samples_dropped_ == 0) from = baseline;
  return client::SensorTrend::from_samples(history(), sub_device, number, from, started);
}

void MonitorState::set_load(const std::optional<LoadHold>& value) {
  if (store_changed(load_, value)) Q_EMIT load_changed();
  // Applied after every write, an equal one too, so a held inhibitor always
  // matches a present load.
  if (!value) {
    release_awake();
  } else if (!awake_held_) {
    awake_held_ = true;
    if (platform_) awake_cookie_ = platform_->inhibit_sleep(QString::fromUtf8(kAwakeReason));
  }
}

void MonitorState::release_awake() {
  if (!awake_held_) return;
  awake_held_ = false;
  if (platform_ && awake_cookie_) platform_->end_sleep_inhibit(*awake_cookie_);
  awake_cookie_.reset();
}

std::vector<MonitorState::Band> MonitorState::load_bands() const {
  const std::uint64_t origin = baseline_ ? baseline_->taken_at_unix_ms : 0;
  auto seconds = [origin](std::uint64_t ms) {
    return ms <= origin ? 0.0 : static_cast<double>(ms - origin) / 1000.0;
  };
  std::vector<Band> bands;
  for (const auto& report : loads()) {
    double lower = seconds(report.started_ms);
    bands.emplace_back(lower, std::max(lower, seconds(report.ended_ms)));
  }
  const auto& samples = history();
  if (const auto& hold = load()) {
    double lower = seconds(hold->started_ms);
    double now = samples.empty() ? lower : seconds(samples.back().at_ms);
    bands.emplace_back(lower, std::max(lower, now));
  }
  return bands;
}

}  // namespace veltrix::appmodel
