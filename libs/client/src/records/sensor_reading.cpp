/*
 * Reads the limits and notes of a sensor reading. range_ends and normal_ends pass their pair and
 * its undefined flags to ends, and normal_band builds on normal_ends.
 */
#include "veltrix/client/records/sensor_reading.hpp"

#include <algorithm>
#include <string_view>

namespace veltrix::client {

namespace {

using findings::snapshot::SensorReading;

// The engine keeps each limit as exactly two values, minimum then maximum.
LimitEnds ends(const std::pair<double, double>& limits, bool low_undefined, bool high_undefined) {
  LimitEnds out;
  // An undefined end stays unset, so its stored number is not taken for a real limit.
  if (!low_undefined) out.low = limits.first;
  if (!high_undefined) out.high = limits.second;
  return out;
}

}  // namespace

std::uint8_t id(const SensorReading& reading) {
  return reading.number;
}

LimitEnds range_ends(const SensorReading& reading) {
  return ends(reading.range, reading.undefined.range_min, reading.undefined.range_max);
}

LimitEnds normal_ends(const SensorReading& reading) {
  return ends(reading.normal, reading.undefined.normal_min, reading.undefined.normal_max);
}

// Gives low then high, or an empty vector as soon as one end is undefined.
std::vector<double> normal_band(const SensorReading& reading) {
  const LimitEnds band = normal_ends(reading);
  if (!band.low || !band.high) return {};
  return {*band.low, *band.high};
}

// Goes by the prefix of the note ids, so a note on another matter must not use an id that starts
// with it.
bool definition_unreadable(const SensorReading& reading) {
  return std::ranges::any_of(reading.notes, [](const findings::assess::Finding& note) {
    return std::string_view(note.id).starts_with("sensor-definition-");
  });
}

}  // namespace veltrix::client
