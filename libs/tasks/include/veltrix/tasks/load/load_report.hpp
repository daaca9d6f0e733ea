#pragma once
// LoadReport: what one load test found. Filed as a unit's load document,
// carried in session summaries and sweep columns, and returned to the
// application and to assistants; every path writes and reads this one form.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/findings/assess/severity.hpp"
#include "veltrix/tasks/load/level_pair.hpp"
#include "veltrix/tasks/load/load_outcome.hpp"
#include "veltrix/tasks/load/profile_plan.hpp"
#include "veltrix/tasks/load/rested_slot.hpp"
#include "veltrix/tasks/load/sensor_movement.hpp"
#include "veltrix/tasks/poll/event.hpp"
#include "veltrix/tasks/poll/round_trip.hpp"
#include "veltrix/tasks/output/hold_report.hpp"
#include "veltrix/findings/snapshot/status_entry.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::load {

struct LoadReport {
  rdm::Uid uid;
  std::optional<std::string> model;
  std::optional<std::string> device_label;
  bool new_to_bench = false;  // the UID was new to the captures folder
  findings::assess::Severity baseline_rollup = findings::assess::Severity::Ok;
  std::uint8_t level = 0;                    // every slot not given a level of its own
  std::vector<LevelPair> slots;              // the caller's own levels
  std::optional<ProfilePlan> profile_plan;   // the model file's plan, when applied
  std::vector<RestedSlot> rested;
  output::HoldReport hold;
  std::uint64_t started_ms = 0;  // Unix ms: output up
  std::uint64_t ended_ms = 0;    // Unix ms: output down
  double held_s = 0.0;           // how long output was actually held
  std::uint64_t polls = 0;       // re-reads while driven
  std::optional<poll::RoundTrip> round_trip;  // none when no re-read was answered
  std::vector<SensorMovement> movements;         // moved first, then the rest
  std::vector<findings::snapshot::StatusEntry> status_appeared;
  std::vector<poll::Event> events;
  LoadOutcome outcome = LoadOutcome::NothingMoved;
  text::Sentence summary;
  bool output_ended = true;
  std::vector<text::Sentence> notes;
  std::vector<text::Sentence> problems;

  friend bool operator==(const LoadReport&, const LoadReport&) = default;
};

// JSON: 23 members in the order above; an absent optional is written null,
// only `round_trip` is left out when absent, every list is written ([] when
// empty). Read back: `model`, `device_label`, `profile_plan` and `round_trip`
// may be missing (none), `rested` (empty), `started_ms` and `ended_ms` (0);
// every other member is required. `model` and `device_label` are read back
// as device labels of 32 bytes. Schema "LoadReport"; its reading view leaves
// the members that may be missing out of "required", the writing view only
// `round_trip`.
const json::Codec& json_codec(const LoadReport*);

}  // namespace veltrix::tasks::load
