/*
 * Turns the readings taken before a load and the polls taken during it into per-sensor movements,
 * then into an outcome and a sentence about it. The steps depend on each other in that order: the
 * verdict and the sentence both go by the moved flags set in the first. Nothing here keeps state
 * or talks to a fixture.
 */
#include "veltrix/tasks/load/watch.hpp"

#include <algorithm>
#include <cmath>

namespace veltrix::tasks::load {
namespace {

// The sample of `key` in `poll`, or null.
const poll::SensorSample* sample_of(const poll::LeanSample& poll, const SensorKey& key) {
  if (!poll.responded) return nullptr;
  for (const auto& s : poll.sensors) {
    if (s.sub_device == key.first && s.number == key.second) return &s;
  }
  return nullptr;
}

}  // namespace

std::vector<SensorMovement> movements(
    std::span<const std::pair<SensorKey, findings::snapshot::SensorReading>> before,
    std::span<const poll::LeanSample> polls) {
  std::vector<SensorMovement> out;
  out.reserve(before.size());
  for (const auto& [key, reading] : before) {
    SensorMovement m;
    m.sub_device = key.first;
    m.number = key.second;
    m.name = reading.name;
    m.unit = reading.unit;
    // If no poll has this sensor, all three stay equal, so change is 0 and moved is false.
    m.before = m.after = m.peak = reading.value;
    m.severity_before = m.severity_after = reading.severity;
    for (const auto& poll : polls) {
      const auto* s = sample_of(poll, key);
      if (!s) continue;
      m.after = s->value;
      m.severity_after = s->severity;
      // Distance counts, not direction: from 230, polls of 228, 221 and 226 give peak 221, after
      // 226 and change -4.
      if (std::fabs(s->value - m.before) > std::fabs(m.peak - m.before)) m.peak = s->value;
    }
    m.change = m.after - m.before;
    // Taken from the peak, so a sensor that went up and came back still counts as moved.
    m.moved = m.peak != m.before;
    out.push_back(std::move(m));
  }
  // Stable, so sensors keep their baseline order within each half.
  std::stable_partition(out.begin(), out.end(), [](const SensorMovement& m) { return m.moved; });
  return out;
}

LoadOutcome verdict(std::span<const SensorMovement> movements, std::size_t status_appeared) {
  const bool any = std::any_of(movements.begin(), movements.end(),
                               [](const SensorMovement& m) { return m.moved; });
  // A new status is enough even when every sensor stayed still.
  return any || status_appeared > 0 ? LoadOutcome::Moved : LoadOutcome::NothingMoved;
}

text::Sentence summarise(const rdm::Uid& uid, std::span<const SensorMovement> movements,
                         std::size_t status_appeared, LoadOutcome outcome,
                         const text::Locale& locale) {
  const auto count = static_cast<std::uint64_t>(movements.size());
  if (outcome == LoadOutcome::NothingMoved) {
    return text::Sentence(
        text::Message("load-nothing-moved").arg("uid", uid.to_string()).arg("count", count),
        locale);
  }
  const auto moved = static_cast<std::uint64_t>(std::count_if(
      movements.begin(), movements.end(), [](const SensorMovement& m) { return m.moved; }));
  return text::Sentence(text::Message("load-moved")
                            .arg("uid", uid.to_string())
                            .arg("moved", moved)
                            .arg("count", count)
                            .arg("status", static_cast<std::uint64_t>(status_appeared)),
                        locale);
}

}  // namespace veltrix::tasks::load
