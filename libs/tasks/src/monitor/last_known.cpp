/*
 * Finds the last value known of a fixture's comms counters, DMX configuration and sensor
 * severities. Each lookup walks the samples from the back, then the earlier ones from the back,
 * and falls back to the baseline snapshot when no answered poll carries the value. Nothing is
 * stored here, so the answer rests on the spans passed in, which must run from oldest to newest.
 */
#include "veltrix/tasks/monitor/last_known.hpp"

#include <algorithm>

namespace veltrix::tasks::monitor {

using tasks::poll::LeanSample;

namespace {

// The first value `pick` finds among the answered samples, newest first,
// then among the earlier ones.
template <typename Pick>
auto newest_answered(std::span<const LeanSample> samples, std::span<const LeanSample> earlier, Pick pick)
    -> decltype(pick(samples[0])) {
  // The order of the pair matters: even the oldest entry of `samples` is preferred to the newest
  // of `earlier`.
  for (const std::span<const LeanSample> polls : {samples, earlier}) {
    for (auto it = polls.rbegin(); it != polls.rend(); ++it) {
      if (!it->responded) continue;
      // Tests whether a value is present, not whether it is nonzero, so a personality of 0 still
      // counts. An answered poll without the value doesn't end the search: if the newest poll has
      // no address and the one before has 5, the result is 5.
      if (auto value = pick(*it)) return value;
    }
  }
  return std::nullopt;
}

std::optional<findings::assess::Severity> severity_in(std::span<const findings::snapshot::SensorReading> readings,
                                            std::uint8_t number) {
  const auto found = std::find_if(readings.begin(), readings.end(),
                                  [&](const auto& r) { return r.number == number; });
  // A sensor the snapshot doesn't list has no severity, which callers must keep apart from a good
  // one.
  if (found == readings.end()) return std::nullopt;
  return found->severity;
}

}  // namespace

std::optional<rdm::pid::comms::CommsStatus> last_comms(const findings::snapshot::DiagnosticSnapshot& baseline,
                                                       std::span<const LeanSample> samples,
                                                       std::span<const LeanSample> earlier) {
  if (auto found = newest_answered(samples, earlier, [](const LeanSample& s) { return s.comms; })) {
    return found;
  }
  // May be empty too, when the baseline holds no comms counters.
  return baseline.extras.comms;
}

std::optional<rdm::pid::e1_37_5::CommsStatusNsc> last_comms_nsc(
    const findings::snapshot::DiagnosticSnapshot& baseline, std::span<const LeanSample> samples,
    std::span<const LeanSample> earlier) {
  if (auto found = newest_answered(samples, earlier, [](const LeanSample& s) { return s.comms_nsc; })) {
    return found;
  }
  return baseline.extras.comms_nsc;
}

LastConfig last_config(const findings::snapshot::DiagnosticSnapshot& baseline,
                       std::span<const LeanSample> samples, std::span<const LeanSample> earlier) {
  const auto& info = baseline.identity.info;
  LastConfig last;
  // The two fields are searched for separately, so the address may come from the newest poll and
  // the personality from an older one. Since the baseline fills any gap, both are set on return.
  last.start_address = newest_answered(samples, earlier, [](const LeanSample& s) { return s.start_address; })
                           .value_or(info.dmx_start_address);
  last.personality = newest_answered(samples, earlier, [](const LeanSample& s) { return s.personality; })
                         .value_or(info.personality_current);
  return last;
}

std::optional<findings::assess::Severity> last_sensor_severity(const findings::snapshot::DiagnosticSnapshot& baseline,
                                                     std::span<const LeanSample> samples,
                                                     std::uint16_t sub_device,
                                                     std::uint8_t number,
                                                     std::span<const LeanSample> earlier) {
  const auto polled = newest_answered(samples, earlier, [&](const LeanSample& s) {
    const auto found = std::find_if(s.sensors.begin(), s.sensors.end(), [&](const auto& x) {
      return x.sub_device == sub_device && x.number == number;
    });
    // Empty when this poll lacks the sensor, which sends the search on to the next older poll
    // instead of ending it.
    return found == s.sensors.end() ? std::nullopt : std::optional(found->severity);
  });
  if (polled) return polled;
  // The snapshot keeps the root's sensors apart from those of its sub-devices, and sub-device 0
  // stands for the root.
  if (sub_device == 0) return severity_in(baseline.sensors, number);
  const auto sub = std::find_if(baseline.sub_devices.begin(), baseline.sub_devices.end(),
                                [&](const auto& r) { return r.number == sub_device; });
  if (sub == baseline.sub_devices.end()) return std::nullopt;
  return severity_in(sub->sensors, number);
}

}  // namespace veltrix::tasks::monitor
