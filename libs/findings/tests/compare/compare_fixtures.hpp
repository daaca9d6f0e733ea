#pragma once
// Small snapshots and their parts for the comparison's tests.

#include <string>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::findings::compare::fixtures {

using assess::Finding;
using assess::Severity;
using snapshot::DiagnosticSnapshot;
using snapshot::SensorReading;
using snapshot::StatusEntry;
using text::Sentence;

inline Finding finding(const char* id, Severity severity, text::Args args = {}) {
  return Finding(severity, id, std::move(args), std::string("text of ") + id);
}
inline SensorReading sensor(std::uint8_t number, double value, Severity severity) {
  SensorReading s;
  s.number = number;
  s.name = "Head";
  s.unit = "°C";
  s.value = value;
  s.severity = severity;
  return s;
}
inline StatusEntry status(std::uint16_t id, Severity severity, bool cleared = false) {
  StatusEntry e;
  e.id = id;
  e.severity = severity;
  e.cleared = cleared;
  e.text = "status";
  return e;
}
inline rdm::pid::text::Text shown(const char* s) {
  return {s, std::nullopt};
}

// A unit with something of most kinds to change: a finding, a root sensor,
// an active status, DMX settings, a lamp-hours counter, a power state and
// sub-device 1 with a sensor.
inline DiagnosticSnapshot base() {
  DiagnosticSnapshot s;
  s.uid = {0x4C55, 1};
  s.taken_at_unix_ms = 1000;
  s.config.start_address = 1;
  s.config.footprint = 16;
  s.config.personality = 1;
  s.config.findings = {finding("config-address-fits", Severity::Ok)};
  s.sensors = {sensor(0, 40, Severity::Ok)};
  s.status = {status(0x0001, Severity::Warning)};
  s.counters.lamp_hours = 100;
  s.extras.power_state = Sentence("state-word", {{"word", "full"}}, "full");
  snapshot::SubDeviceReport sub;
  sub.number = 1;
  sub.sensors = {sensor(0, 20, Severity::Ok)};
  s.sub_devices = {sub};
  return s;
}

}  // namespace veltrix::findings::compare::fixtures
