/*
 * Gathers a reading for each sensor of a session, keyed by sub-device and sensor number with the
 * root as 0. The baseline decides which sensors are listed and in what order; the polls then bring
 * the readings up to date.
 */
#include "veltrix/tasks/monitor/load_sensors.hpp"

namespace veltrix::tasks::monitor {

using tasks::poll::LeanSample;
using tasks::poll::SensorSample;

namespace {

// The sample of `key` in `poll`, or null.
const SensorSample* sensor_sample_in(const LeanSample& poll, const load::SensorKey& key) {
  if (!poll.responded) return nullptr;
  for (const auto& s : poll.sensors) {
    if (s.sub_device == key.first && s.number == key.second) return &s;
  }
  return nullptr;
}

}  // namespace

load::SensorReadings baseline_sensors(const MonitorSession& session) {
  load::SensorReadings out;
  for (const auto& r : session.baseline.sensors) out.push_back({{0, r.number}, r});
  for (const auto& module : session.baseline.sub_devices) {
    for (const auto& r : module.sensors) out.push_back({{module.number, r.number}, r});
  }
  return out;
}

load::SensorReadings before_sensors(const MonitorSession& session) {
  load::SensorReadings out = baseline_sensors(session);
  for (auto& [key, reading] : out) {
    // The kept polls newest first, then the newest of the folded ones.
    const SensorSample* found = nullptr;
    // Each sensor is searched for on its own, so two readings may come from different polls.
    // Silent polls and polls without the sensor are passed over.
    for (auto poll = session.samples.rbegin(); !found && poll != session.samples.rend(); ++poll)
      found = sensor_sample_in(*poll, key);
    for (auto poll = session.folded.newest.rbegin(); !found && poll != session.folded.newest.rend(); ++poll)
      found = sensor_sample_in(*poll, key);
    // Only the measured fields are replaced; the rest stays as the baseline has it. A sensor that
    // no poll has read keeps its baseline reading whole.
    if (found) {
      reading.value = found->value;
      reading.raw = found->raw;
      reading.severity = found->severity;
    }
  }
  return out;
}

}  // namespace veltrix::tasks::monitor
