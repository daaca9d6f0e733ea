/*
 * Builds engine records from a few arguments and leaves the remaining fields as their types
 * default them, so a test spells out just the values it checks. The helpers that take a uid as
 * text pass it through uid_of, while the others copy or move their arguments in. Times are plain
 * milliseconds on one shared scale: a snapshot is taken at 1'000'000 by default and a line event
 * falls at 1'001'000, one second later. No helper keeps state, so they can be called in any order.
 */
#pragma once
// Small engine records for the monitor tests: snapshots with sensors,
// samples, events and load runs.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "veltrix/tasks/load/load_hold.hpp"
#include "veltrix/tasks/load/load_report.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/poll/sample.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::appmodel::monitor_test {

// The parse result is dereferenced unchecked, so the text has to be a well-formed uid such as
// 7FF0:00000002.
inline rdm::Uid uid_of(const std::string& text) {
  return *rdm::Uid::parse(text);
}

// The band counts only with banded set: passing {10, 20} alone stores both ends but still flags
// them undefined.
inline findings::snapshot::SensorReading reading(std::uint8_t number, std::string name,
                                                    double value = 0,
                                                    std::pair<double, double> normal = {0, 0},
                                                    bool banded = false) {
  findings::snapshot::SensorReading r;
  r.number = number;
  r.name = std::move(name);
  r.value = value;
  r.normal = normal;
  // Without a band both normal ends read as undefined.
  r.undefined.normal_min = !banded;
  r.undefined.normal_max = !banded;
  return r;
}

inline findings::snapshot::DiagnosticSnapshot snapshot(const std::string& uid,
                                                          std::uint64_t taken_ms = 1'000'000) {
  findings::snapshot::DiagnosticSnapshot s;
  s.uid = uid_of(uid);
  // The uid sits in two places; both are set so that either one names the same unit.
  s.identity.uid = s.uid;
  s.taken_at_unix_ms = taken_ms;
  return s;
}

inline tasks::poll::LeanSample sample(std::uint64_t at_ms, bool responded = true,
                                               std::vector<tasks::poll::SensorSample>
                                                   sensors = {}) {
  tasks::poll::LeanSample s;
  s.at_ms = at_ms;
  s.responded = responded;
  s.sensors = std::move(sensors);
  return s;
}

inline tasks::poll::SensorSample sensor(std::uint16_t sub_device, std::uint8_t number,
                                                 double value,
                                                 findings::assess::Severity severity) {
  tasks::poll::SensorSample s;
  s.sub_device = sub_device;
  s.number = number;
  s.value = value;
  s.severity = severity;
  return s;
}

inline tasks::poll::LineEvent line_event(const std::string& uid,
                                                  tasks::poll::Delta delta,
                                                  std::uint64_t at_ms = 1'001'000) {
  tasks::poll::LineEvent e;
  e.uid = uid_of(uid);
  e.event.at_ms = at_ms;
  e.event.delta = std::move(delta);
  // The id is the same for every event built here, so tests tell events apart by at_ms.
  e.event.id = "test-event";
  return e;
}

inline tasks::load::LoadHold hold(std::uint64_t started_ms, std::uint8_t level = 200) {
  tasks::load::LoadHold h;
  h.started_ms = started_ms;
  // The planned end is ten seconds after the start: hold(1'001'000) ends at 1'011'000.
  h.ends_ms = started_ms + 10'000;
  h.level = level;
  return h;
}

// The two times are stored in whatever order they come, which lets a test pass a run that ends
// before it starts.
inline tasks::load::LoadReport report(std::uint64_t started_ms, std::uint64_t ended_ms) {
  tasks::load::LoadReport r;
  r.started_ms = started_ms;
  r.ended_ms = ended_ms;
  return r;
}

}  // namespace veltrix::appmodel::monitor_test
