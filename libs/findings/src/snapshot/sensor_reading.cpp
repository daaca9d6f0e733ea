/*
 * Reads the sensors of one device, root or sub-device, and turns every definition and value pair
 * into a reading fit for a report. Where the supported list allows packed requests, the
 * definitions and values are fetched in bulk first; an index the bulk answer lacks is then asked
 * for alone. A sensor needs both halves to be reported, and a half that could not be read leaves
 * the sensor out without ending the loop. Readings and definitions are appended together, so the
 * two output vectors stay parallel.
 */
#include "veltrix/findings/snapshot/sensor_reading.hpp"

#include <map>

#include "patient.hpp"
#include "veltrix/findings/assess/unit_findings.hpp"
#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/rdm/pid/ids.hpp"
#include "veltrix/rdm/pid/metadata/format.hpp"

namespace veltrix::findings::snapshot {
namespace {

namespace sensor = rdm::pid::sensor;
constexpr std::int16_t kUndefinedMin = -32768;
constexpr std::int16_t kUndefinedMax = 32767;

// Both comparisons are strict, so equal ends such as 0 and 0 do not count as backwards.
bool backwards(const sensor::SensorDefinition& d) {
  return d.range_min > d.range_max || d.normal_min > d.normal_max;
}

// The patient GET of one sensor parameter, through `optional`.
template <class T>
Result<std::optional<T>, rdm::RdmError> patient(
    const rdm::SubDevice& device, const std::string& what, Problems& problems,
    Result<T, rdm::RdmError> (rdm::SubDevice::*read)(std::uint8_t) const, std::uint8_t n) {
  // The lambda reads from the device it is handed, not from the captured name, so the member
  // pointer runs on whatever asked_patiently passes in.
  auto result = asked_patiently(
      device, [&](const rdm::SubDevice& d) { return (d.*read)(n); }, what, problems);
  return optional(std::move(result), what, problems);
}

// Index -> decoded record from one packed request; empty when it fails in a
// way that does not stop (each is then asked alone).
template <class T>
Result<std::map<std::uint16_t, T>, rdm::RdmError> packed(const rdm::SubDevice& device,
                                                         std::uint16_t pid, std::uint8_t count) {
  std::map<std::uint16_t, T> out;
  auto list = device.packed_pid_index(pid, 0, count);
  if (!list) {
    const auto kind = list.error().kind();
    // These two kinds end the sensor read. Others, a NACK or running out of time included, give
    // the empty map, and the caller falls back to single requests.
    if (kind == rdm::RdmError::Kind::Transport || kind == rdm::RdmError::Kind::Cancelled)
      return std::move(list).error();
    return out;
  }
  for (const auto& e : list->entries) {
    auto d = T::decode(e.data);
    // One record that does not decode discards the whole map, the good records before it included,
    // so every index is asked for alone.
    if (!d) return std::map<std::uint16_t, T>{};
    // If the answer repeats an index, the later record wins.
    out.insert_or_assign(e.key, std::move(*d));
  }
  return out;
}

}  // namespace

// Scaling is applied to numbers for display, while the severity is judged from the raw present
// value together with the definition. `raw` keeps the unscaled number, so a reading whose scale is
// in doubt can still be shown.
SensorReading SensorReading::from_parts(const sensor::SensorDefinition& d,
                                        const sensor::SensorValue& v) {
  SensorReading r;
  r.number = d.number;
  r.name = d.description.shown;
  r.kind = std::string(d.type.name());
  r.unit = std::string(rdm::pid::metadata::unit_symbol(d.unit));
  r.value = d.scale(v.present);
  r.raw = v.present;
  r.range = {d.scale(d.range_min), d.scale(d.range_max)};
  r.normal = {d.scale(d.normal_min), d.scale(d.normal_max)};
  // The sentinels are compared before scaling. With a deci prefix 32767 becomes 3276.7, which
  // would no longer match.
  r.undefined = {d.range_min == kUndefinedMin, d.range_max == kUndefinedMax,
                 d.normal_min == kUndefinedMin, d.normal_max == kUndefinedMax};
  // E1.20's support byte: bit 0 a recorded value (RECORD_SENSORS), bit 1 the
  // lowest and highest detected values.
  if (d.recorded_value_support & sensor::kRecordsValue) r.recorded = d.scale(v.recorded);
  // The lowest and highest values are set as a pair under one bit. Without it both stay unset,
  // rather than showing whatever the value record holds there.
  if (d.recorded_value_support & sensor::kRecordsLowestHighest) {
    r.lowest = d.scale(v.lowest);
    r.highest = d.scale(v.highest);
  }
  r.severity = assess::sensor_severity(d, v.present);
  return r;
}

std::optional<assess::Finding> definition_note(const sensor::SensorDefinition& d, std::int16_t raw,
                                               const text::Locale& locale) {
  // Backwards limits are tested first, so a definition with both faults gets the limits note and
  // not the unit note.
  const char* id = backwards(d)                        ? "sensor-definition-limits"
                   : assess::definition_contradicts(d) ? "sensor-definition-unit"
                                                       : nullptr;
  if (!id) return std::nullopt;
  return assess::Finding(assess::Severity::Ok,
                         text::Message(id)
                             .arg("kind", d.type.name())
                             .arg("unit", rdm::pid::metadata::unit_symbol(d.unit))
                             .arg("raw", raw),
                         locale);
}

Result<Sensors, rdm::RdmError> read_sensors(const rdm::SubDevice& device, std::uint8_t count,
                                            const std::optional<Supported>& supported,
                                            const text::Locale& locale, Problems& problems) {
  Sensors out;
  if (count == 0) return out;
  std::map<std::uint16_t, sensor::SensorDefinition> definitions;
  std::map<std::uint16_t, sensor::SensorValue> values;
  // A device with no list, or with just the plain one, fails this test, and its sensors are read
  // one at a time.
  if (supported && supported->packed_index_get(rdm::pid::kSensorDefinition)) {
    auto m = packed<sensor::SensorDefinition>(device, rdm::pid::kSensorDefinition, count);
    if (!m) return std::move(m).error();
    definitions = std::move(*m);
  }
  if (supported && supported->packed_index_get(rdm::pid::kSensorValue)) {
    auto m = packed<sensor::SensorValue>(device, rdm::pid::kSensorValue, count);
    if (!m) return std::move(m).error();
    values = std::move(*m);
  }
  // The index is 16 bits wide to match the map keys. Since `count` is at most 255, `n` ends at 254
  // and the cast below loses nothing.
  for (std::uint16_t n = 0; n < count; ++n) {
    const auto number = static_cast<std::uint8_t>(n);
    std::optional<sensor::SensorDefinition> definition;
    if (auto it = definitions.find(n); it != definitions.end()) {
      definition = std::move(it->second);
      definitions.erase(it);
    } else {
      auto read = patient(device, "SENSOR_DEFINITION " + std::to_string(n), problems,
                          &rdm::SubDevice::sensor_definition, number);
      if (!read) return std::move(read).error();
      definition = std::move(*read);
    }
    // Without a definition the value cannot be scaled, so the sensor is dropped before a request
    // is spent on its value.
    if (!definition) continue;
    std::optional<sensor::SensorValue> value;
    if (auto it = values.find(n); it != values.end()) {
      value = it->second;
      values.erase(it);
    } else {
      auto read = patient(device, "SENSOR_VALUE " + std::to_string(n), problems,
                          &rdm::SubDevice::sensor_value, number);
      if (!read) return std::move(read).error();
      value = *read;
    }
    if (!value) continue;
    SensorReading reading = SensorReading::from_parts(*definition, *value);
    if (auto note = definition_note(*definition, value->present, locale))
      reading.notes.push_back(std::move(*note));
    out.readings.push_back(std::move(reading));
    // The definition is moved from here, so the reading and its note must be built before this
    // line.
    out.definitions.push_back(std::move(*definition));
  }
  return out;
}

}  // namespace veltrix::findings::snapshot
