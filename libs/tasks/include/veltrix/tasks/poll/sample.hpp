#pragma once
// LeanSample: what one poll of a monitor session read; SensorSample: one
// sensor reading within it. A session keeps one sample per completed poll;
// the same record is a journal poll line's sample and is read back from
// stored journals.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/pid/comms/comms_status.hpp"
#include "veltrix/rdm/pid/e1_37_5/comms_status_nsc.hpp"

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::tasks::poll {

struct SensorSample {
  std::uint16_t sub_device = 0;  // 0 for a root sensor
  std::uint8_t number = 0;
  double value = 0;  // scaled by the definition's prefix
  std::int16_t raw = 0;
  findings::assess::Severity severity = findings::assess::Severity::Ok;

  friend bool operator==(const SensorSample&, const SensorSample&) = default;
};

struct LeanSample {
  std::uint64_t at_ms = 0;  // when the poll began, Unix milliseconds
  bool responded = false;   // false: everything after round_trip_us is empty
  bool late = false;        // answered past the interface's usual window
  bool missed = false;      // unanswered, then answered when asked again
  std::optional<std::uint64_t> round_trip_us;
  std::vector<SensorSample> sensors;
  std::vector<findings::snapshot::StatusEntry> status;  // queued ones first
  std::optional<std::uint16_t> start_address;
  std::optional<std::uint8_t> personality;
  std::optional<rdm::pid::comms::CommsStatus> comms;
  std::optional<rdm::pid::e1_37_5::CommsStatusNsc> comms_nsc;
  std::vector<text::Sentence> problems;

  friend bool operator==(const LeanSample&, const LeanSample&) = default;
};

// JSON forms. SensorSample: every key written; `sub_device` reads as 0 when
// missing. LeanSample: `round_trip_us` left out when absent, the other
// optional fields written as null; `late`, `missed` and the optional fields
// read with their defaults from journals written before them.
const json::Codec& json_codec(const SensorSample*);
const json::Codec& json_codec(const LeanSample*);

}  // namespace veltrix::tasks::poll
