#pragma once
// Difference: one thing that differs between two snapshots of a unit (or of
// two units), with only the facts of its kind. Everything is a copy, so a
// difference outlives the snapshots it came from.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "veltrix/findings/assess/finding.hpp"
#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/snapshot/diagnostic_snapshot.hpp"
#include "veltrix/findings/snapshot/queued.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/text/message.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::findings::compare {

// Which of the two snapshots holds a thing the other lacks.
enum class Side : std::uint8_t { Before, After };

struct DifferentUnit {
  rdm::Uid before, after;
  friend bool operator==(const DifferentUnit&, const DifferentUnit&) = default;
};
struct Rollup {
  assess::Severity from = assess::Severity::Ok, to = assess::Severity::Ok;
  friend bool operator==(const Rollup&, const Rollup&) = default;
};
struct FindingAppeared {
  std::uint16_t sub_device = 0;  // 0 for the root
  assess::Finding finding;
  friend bool operator==(const FindingAppeared&, const FindingAppeared&) = default;
};
struct FindingCleared {
  std::uint16_t sub_device = 0;
  assess::Finding finding;
  friend bool operator==(const FindingCleared&, const FindingCleared&) = default;
};
struct StatusAppeared {
  snapshot::StatusEntry entry;
  friend bool operator==(const StatusAppeared&, const StatusAppeared&) = default;
};
struct StatusCleared {
  snapshot::StatusEntry entry;
  friend bool operator==(const StatusCleared&, const StatusCleared&) = default;
};
struct SensorChanged {  // kind "sensor"; name and unit as the later snapshot has them
  std::uint16_t sub_device = 0;
  std::uint8_t number = 0;
  std::string name, unit;
  double from = 0, to = 0;
  assess::Severity severity_from = assess::Severity::Ok, severity_to = assess::Severity::Ok;
  // Field by field; a NaN value makes two differences unequal, as it does a sensor.
  friend bool operator==(const SensorChanged&, const SensorChanged&) = default;
};
struct SensorOnlyIn {
  Side side = Side::After;
  std::uint16_t sub_device = 0;
  std::uint8_t number = 0;
  std::string name;
  friend bool operator==(const SensorOnlyIn&, const SensorOnlyIn&) = default;
};
struct ConfigChanged {
  std::string field;  // "start_address", "personality" or "footprint"
  std::string from, to;
  friend bool operator==(const ConfigChanged&, const ConfigChanged&) = default;
};
struct SoftwareChanged {
  std::string from, to;  // the label, or "0x" and the id in eight hexadecimal digits
  friend bool operator==(const SoftwareChanged&, const SoftwareChanged&) = default;
};
struct LabelChanged {
  std::optional<std::string> from, to;
  friend bool operator==(const LabelChanged&, const LabelChanged&) = default;
};
struct CounterChanged {  // kind "counter"
  std::string counter;   // "device_hours", "lamp_hours", "lamp_strikes" or "power_cycles"
  std::uint32_t from = 0, to = 0;
  friend bool operator==(const CounterChanged&, const CounterChanged&) = default;
};
struct Queued {
  snapshot::QueuedEntry entry;
  friend bool operator==(const Queued&, const Queued&) = default;
};
struct ReadingChanged {
  std::string field;  // an extras reading's name, or "lamp_state"
  std::optional<text::Sentence> from, to;
  friend bool operator==(const ReadingChanged&, const ReadingChanged&) = default;
};
struct ProblemAppeared {
  text::Sentence problem;
  friend bool operator==(const ProblemAppeared&, const ProblemAppeared&) = default;
};
struct ProblemCleared {
  text::Sentence problem;
  friend bool operator==(const ProblemCleared&, const ProblemCleared&) = default;
};
struct SubDeviceOnlyIn {
  Side side = Side::After;
  std::uint16_t number = 0;
  friend bool operator==(const SubDeviceOnlyIn&, const SubDeviceOnlyIn&) = default;
};

using DifferenceKinds =
    std::variant<DifferentUnit, Rollup, FindingAppeared, FindingCleared, StatusAppeared,
                 StatusCleared, SensorChanged, SensorOnlyIn, ConfigChanged, SoftwareChanged,
                 LabelChanged, CounterChanged, Queued, ReadingChanged, ProblemAppeared,
                 ProblemCleared, SubDeviceOnlyIn>;

struct Difference : DifferenceKinds {
  using DifferenceKinds::DifferenceKinds;

  // The sentence of the difference: its "compare-…" id and arguments (texts
  // of findings, entries, problems and readings as they were rendered when
  // the snapshot was taken). Uses no locale; never fails.
  text::Message message() const;

  friend bool operator==(const Difference&, const Difference&) = default;
};

// JSON forms, written only. Side: "before" or "after". Difference: `kind`
// first (the kind's snake_case name), then the kind's fields in declaration
// order, every field always written; absent texts and sentences as null, a
// sensor value that is not finite as null.
const json::Codec& json_codec(const Side*);
const json::Codec& json_codec(const DifferentUnit*);
const json::Codec& json_codec(const Rollup*);
const json::Codec& json_codec(const FindingAppeared*);
const json::Codec& json_codec(const FindingCleared*);
const json::Codec& json_codec(const StatusAppeared*);
const json::Codec& json_codec(const StatusCleared*);
const json::Codec& json_codec(const SensorChanged*);
const json::Codec& json_codec(const SensorOnlyIn*);
const json::Codec& json_codec(const ConfigChanged*);
const json::Codec& json_codec(const SoftwareChanged*);
const json::Codec& json_codec(const LabelChanged*);
const json::Codec& json_codec(const CounterChanged*);
const json::Codec& json_codec(const Queued*);
const json::Codec& json_codec(const ReadingChanged*);
const json::Codec& json_codec(const ProblemAppeared*);
const json::Codec& json_codec(const ProblemCleared*);
const json::Codec& json_codec(const SubDeviceOnlyIn*);
const json::Codec& json_codec(const Difference*);

// The rating of a change carrying `difference`.
assess::Severity rating(const Difference& difference);

// The findings of the root device: the configuration's, the extras', then the
// self-test's. Of a sub-device: its own, then its configuration's.
std::vector<assess::Finding> all_findings(const snapshot::DiagnosticSnapshot& snapshot);
std::vector<assess::Finding> module_findings(const snapshot::SubDeviceReport& report);

// Every difference between two snapshots already in time order, in report
// order: unit, rollup, findings, status, sensors, config, identity,
// counters, queued, readings, problems, sub-devices. Findings, problems and
// readings match by id and arguments, never by text; a NaN sensor value
// matches nothing, itself included.
std::vector<Difference> differences(const snapshot::DiagnosticSnapshot& before,
                                    const snapshot::DiagnosticSnapshot& after);

}  // namespace veltrix::findings::compare
