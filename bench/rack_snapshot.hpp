/*
 * Builds the same diagnostic snapshot in memory on each call, from constants and loop counters,
 * with no device or line involved. The rack itself and its modules get their DMX settings from one
 * helper and the modules their sensors from another. The result is returned by value, so a caller
 * may change its own copy.
 */
#pragma once
// A rack's snapshot for benchmarks: twelve dimmer modules, each with four
// sensors and eight slots, and a list of forty parameters.

#include <cstdint>
#include <string>

#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"

namespace veltrix::bench {

namespace rack_parts {

namespace snapshot = veltrix::findings::snapshot;
using veltrix::findings::assess::Finding;
using veltrix::findings::assess::Severity;
using veltrix::text::Sentence;

// With the numbers 0 to 3 that rack() passes, the value runs from 41.5 to 44.5, inside both the
// normal range and the lowest and highest readings.
inline snapshot::SensorReading sensor(std::uint8_t number) {
  snapshot::SensorReading r;
  r.number = number;
  r.name = "Module temperature " + std::to_string(number);
  r.kind = "temperature";
  r.unit = "°C";
  r.value = 41.5 + number;
  r.raw = static_cast<std::int16_t>(415 + number);
  r.range = {-40, 120};
  r.normal = {0, 85};
  r.lowest = 20.5;
  r.highest = 63.0;
  return r;
}

inline snapshot::DmxConfig config(std::uint16_t start) {
  snapshot::DmxConfig c;
  c.start_address = start;
  c.personality = 1;
  c.personality_count = 3;
  c.personality_name = "Dimmer 16 bit";
  c.footprint = 8;
  c.personality_footprint = 8;
  // Even slots are primary; each odd one is the fine half of the slot before it, so slot 3 points
  // to 2. The bound matches the footprint of 8 set above.
  for (std::uint16_t i = 0; i < 8; ++i)
    c.slots.push_back({i, static_cast<std::uint16_t>(start + i), i % 2 ? "fine" : "primary",
                       "Intensity", snapshot::SlotLabelSource::Standard, 1,
                       i % 2 ? std::optional<std::uint16_t>(i - 1) : std::nullopt, 0});
  c.findings = {Finding(Severity::Ok, "config-address-fits", {}, "The address fits.")};
  return c;
}

}  // namespace rack_parts

inline findings::snapshot::DiagnosticSnapshot rack() {
  using namespace rack_parts;
  snapshot::DiagnosticSnapshot s;
  s.taken_at_unix_ms = 1766000000000;
  s.uid = {0x4D50, 0x00001001};
  s.identity.uid = s.uid;
  s.manufacturer = "Bench Dimmers";
  s.manufacturer_source = snapshot::ManufacturerSource::Fixture;
  s.config = config(1);
  s.extras.product_category = "dimmer rack";
  s.extras.product_details = {"SCR", "phase control"};
  for (std::uint16_t n = 1; n <= 12; ++n) {
    snapshot::SubDeviceReport m;
    m.number = n;
    m.model_description = "Dimmer module";
    m.product_category = "dimmer";
    // Modules follow each other without a gap: module 1 starts at 1, module 2 at 9 and module 12
    // at 89, ending at 96.
    m.config = config(static_cast<std::uint16_t>(1 + 8 * (n - 1)));
    for (std::uint8_t k = 0; k < 4; ++k) m.sensors.push_back(sensor(k));
    m.status_threshold = "advisory";
    s.sub_devices.push_back(m);
  }
  // Covers 0x0020 to 0x0047; the names carry the number in decimal, from PARAMETER_32 to
  // PARAMETER_71.
  for (std::uint16_t pid = 0x0020; pid < 0x0020 + 40; ++pid) {
    snapshot::ParamInfo p;
    p.pid = pid;
    p.name = "PARAMETER_" + std::to_string(pid);
    p.name_source = snapshot::ParamNameSource::Standard;
    p.value_hex = "00 01 02 03 04 05 06 07";
    s.parameters.push_back(p);
  }
  s.problems = {Sentence("problem-silent", {}, "SENSOR_VALUE: no answer")};
  return s;
}

}  // namespace veltrix::bench
