#pragma once
// Delta: one change a monitor session saw on a unit between two polls, one
// of eleven kinds. It holds no time; the event that carries it does.
//
// JSON form: an object with `kind` (the kind's name) beside the kind's
// fields, every field always written ({"kind":"device_back"} for the kinds
// without fields). Read back with `kind` anywhere among the members, members
// the kind does not define ignored, `sub_device` 0 when missing and a queued
// message's `name` and `value` absent when missing or null.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/tasks/poll/status_change.hpp"
#include "veltrix/text/message.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/pid/comms/comms_status.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::tasks::poll {

// A sensor moved into another severity than the one last recorded for it.
struct SensorSeverityChanged {
  std::uint16_t sub_device = 0;  // 0 for a root sensor
  std::uint8_t number = 0;
  std::string name;
  findings::assess::Severity from = findings::assess::Severity::Ok;
  findings::assess::Severity to = findings::assess::Severity::Ok;
  double value = 0;  // the reading now, in `unit`
  std::string unit;  // the unit symbol, "" for none, "?" for an unknown code
  friend bool operator==(const SensorSeverityChanged&, const SensorSeverityChanged&) = default;
};

// The DMX start address or personality differs from the one last recorded.
struct ConfigChanged {
  std::string field;  // "start_address" or "personality"
  std::string from;   // in decimal
  std::string to;
  friend bool operator==(const ConfigChanged&, const ConfigChanged&) = default;
};

// A message the unit had queued, copied from the queued entry the poll read.
struct QueuedMessage {
  std::uint16_t pid = 0;
  std::optional<std::string> name;
  std::optional<text::Sentence> value;
  std::string value_hex;  // spaced upper-case hex, "" for no data
  friend bool operator==(const QueuedMessage&, const QueuedMessage&) = default;
};

// More corrupt RDM frames counted on the unit's input (sums of the three
// COMMS_STATUS counters; `to` above `from`).
struct CommsErrors {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  rdm::pid::comms::CommsStatus status;
  friend bool operator==(const CommsErrors&, const CommsErrors&) = default;
};

// More DMX512 packets with errors (COMMS_STATUS_NSC's error count).
struct DmxErrors {
  std::uint32_t from = 0;
  std::uint32_t to = 0;
  friend bool operator==(const DmxErrors&, const DmxErrors&) = default;
};

struct DeviceSilent {
  friend bool operator==(const DeviceSilent&, const DeviceSilent&) = default;
};
struct DeviceBack {
  friend bool operator==(const DeviceBack&, const DeviceBack&) = default;
};
struct AnsweredLate {
  friend bool operator==(const AnsweredLate&, const AnsweredLate&) = default;
};
struct MissedRequest {
  friend bool operator==(const MissedRequest&, const MissedRequest&) = default;
};

using DeltaKinds =
    std::variant<SensorSeverityChanged, poll::StatusAppeared, poll::StatusCleared, ConfigChanged,
                 QueuedMessage, CommsErrors, DmxErrors, DeviceSilent, DeviceBack, AnsweredLate,
                 MissedRequest>;

struct Delta : DeltaKinds {
  using DeltaKinds::DeltaKinds;
  Delta() : DeltaKinds(DeviceSilent{}) {}

  // The message of the change: the kind's "delta-…" id and its arguments.
  // Reads nothing but the delta; never fails.
  text::Message message() const;

  friend bool operator==(const Delta&, const Delta&) = default;
};

const json::Codec& json_codec(const SensorSeverityChanged*);
const json::Codec& json_codec(const ConfigChanged*);
const json::Codec& json_codec(const QueuedMessage*);
const json::Codec& json_codec(const CommsErrors*);
const json::Codec& json_codec(const DmxErrors*);
const json::Codec& json_codec(const DeviceSilent*);
const json::Codec& json_codec(const DeviceBack*);
const json::Codec& json_codec(const AnsweredLate*);
const json::Codec& json_codec(const MissedRequest*);
const json::Codec& json_codec(const Delta*);

}  // namespace veltrix::tasks::poll
