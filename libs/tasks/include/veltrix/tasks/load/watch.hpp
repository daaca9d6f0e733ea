#pragma once
// What a load test watches and how it judges: the sensors that count and what
// each read just before output went up, each sensor's movement under load
// (before, after, the reading furthest from before) and the one-sentence
// summary of the result.
//
//   hold.before = monitor::before_sensors(session);        // as output goes up
//   ... polls under load ...
//   auto moved = movements(hold.before, polls_under_load);  // moved ones first
//   auto outcome = verdict(moved, appeared);
//   auto sentence = summarise(uid, moved, appeared, outcome, locale);
//
// Sensors are matched by (sub-device, number) only: 0 for a root sensor, else
// the module reporting it.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "veltrix/tasks/load/load_hold.hpp"
#include "veltrix/tasks/load/load_outcome.hpp"
#include "veltrix/tasks/load/sensor_movement.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/findings/snapshot/sensor_reading.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::tasks::load {

using SensorReadings = std::vector<std::pair<SensorKey, findings::snapshot::SensorReading>>;

// One movement per "before" reading, against the polls made under load
// (oldest first; unanswered polls read nothing): `after` the last reading,
// `peak` the earliest of the readings furthest from `before`, `moved` when
// the peak differs from it. Moved sensors first, each group in the "before"
// order. Sensors sampled under load but not in "before" are ignored.
std::vector<SensorMovement> movements(std::span<const std::pair<SensorKey, findings::snapshot::SensorReading>> before,
                                      std::span<const poll::LeanSample> polls);

// Moved when any sensor moved or any status message appeared under load.
LoadOutcome verdict(std::span<const SensorMovement> movements, std::size_t status_appeared);

// "load-moved" { uid, moved, count, status } or "load-nothing-moved"
// { uid, count }, rendered in `locale`.
text::Sentence summarise(const rdm::Uid& uid, std::span<const SensorMovement> movements,
                         std::size_t status_appeared, LoadOutcome outcome,
                         const text::Locale& locale);

}  // namespace veltrix::tasks::load
