/*
 * Keeps running figures over a monitor session's polls, so that they can be had without keeping
 * the polls. Each poll is to be folded in once and in time order: it updates the counters, the
 * round trips and the per-sensor figures, and last a merged newest sample that holds the latest
 * known value of each reading. The first fold takes the tracked sensors from the baseline.
 */
#include "veltrix/tasks/monitor/folded_polls.hpp"

#include <algorithm>

namespace veltrix::tasks::monitor {

using tasks::poll::LeanSample;

// counts_ stays sorted by value with one entry per value; the binary search depends on it.
void CountedValues::add(std::uint64_t value) {
  const auto at = std::lower_bound(counts_.begin(), counts_.end(), value,
                                   [](const auto& entry, std::uint64_t v) { return entry.first < v; });
  if (at != counts_.end() && at->first == value) {
    ++at->second;
  } else {
    counts_.insert(at, {value, 1});
  }
}

void CountedValues::append_to(std::vector<std::uint64_t>& out) const {
  // Counts of 200 twice and 350 once append 200, 200, 350.
  for (const auto& [value, count] : counts_) out.insert(out.end(), count, value);
}

std::vector<FoldedSensor> baseline_sensor_figures(const findings::snapshot::DiagnosticSnapshot& baseline) {
  std::vector<FoldedSensor> out;
  const auto add = [&](std::uint16_t sub_device, const findings::snapshot::SensorReading& r) {
    // min, max, last and sum all begin at the baseline value, which counts as the first sample.
    out.push_back(FoldedSensor{sub_device, r.number, r.value, r.value, r.value, r.value, r.severity, 1});
  };
  for (const auto& reading : baseline.sensors) add(0, reading);
  for (const auto& sub : baseline.sub_devices)
    for (const auto& reading : sub.sensors) add(sub.number, reading);
  return out;
}

void add_sensor_samples(std::vector<FoldedSensor>& sensors, const LeanSample& poll) {
  if (!poll.responded) return;
  for (FoldedSensor& stats : sensors) {
    const auto sample = std::find_if(poll.sensors.begin(), poll.sensors.end(), [&](const auto& s) {
      return s.sub_device == stats.sub_device && s.number == stats.number;
    });
    // A sensor the poll lacks keeps its figures; one the baseline lacks is never added.
    if (sample == poll.sensors.end()) continue;
    stats.min = std::min(stats.min, sample->value);
    stats.max = std::max(stats.max, sample->value);
    stats.last = sample->value;
    // Relies on graver severities comparing greater.
    stats.worst = std::max(stats.worst, sample->severity);
    stats.sum += sample->value;
    ++stats.samples;
  }
}

// Both ends of a load count as lit.
bool lit(std::uint64_t at_ms, std::span<const load::LoadReport> loads) {
  return std::any_of(loads.begin(), loads.end(), [&](const load::LoadReport& report) {
    return report.started_ms <= at_ms && at_ms <= report.ended_ms;
  });
}

void FoldedPolls::fold(const findings::snapshot::DiagnosticSnapshot& baseline, const LeanSample& poll,
                       std::span<const load::LoadReport> loads) {
  if (polls == 0) sensors = baseline_sensor_figures(baseline);
  ++polls;
  if (!poll.responded) ++silent_polls;
  if (poll.late) ++late_polls;
  if (poll.missed) ++missed_polls;
  last_at_ms = poll.at_ms;
  if (poll.round_trip_us) {
    round_trips.add(*poll.round_trip_us);
    // Decided now and not revisited, so a load has to be in `loads` by the time its polls are
    // folded.
    if (!lit(poll.at_ms, loads)) dark_round_trips.add(*poll.round_trip_us);
  }
  add_sensor_samples(sensors, poll);
  // A silent poll is counted above but leaves the merged sample, its time included, as it was.
  if (!poll.responded) return;
  if (newest.empty()) {
    newest.emplace_back().responded = true;
  }
  LeanSample& merged = newest.front();
  merged.at_ms = poll.at_ms;
  // A value this poll did not read keeps its older one.
  if (poll.start_address) merged.start_address = poll.start_address;
  if (poll.personality) merged.personality = poll.personality;
  if (poll.comms) merged.comms = poll.comms;
  if (poll.comms_nsc) merged.comms_nsc = poll.comms_nsc;
  // Each sensor's first sample in the poll, as the readers of the newest take it.
  for (std::size_t i = 0; i < poll.sensors.size(); ++i) {
    const auto& sample = poll.sensors[i];
    const bool first = std::none_of(poll.sensors.begin(), poll.sensors.begin() + static_cast<std::ptrdiff_t>(i),
                                    [&](const auto& s) { return s.sub_device == sample.sub_device && s.number == sample.number; });
    if (!first) continue;
    const auto kept = std::find_if(merged.sensors.begin(), merged.sensors.end(), [&](const auto& s) {
      return s.sub_device == sample.sub_device && s.number == sample.number;
    });
    if (kept == merged.sensors.end())
      merged.sensors.push_back(sample);
    else
      *kept = sample;
  }
}

}  // namespace veltrix::tasks::monitor
