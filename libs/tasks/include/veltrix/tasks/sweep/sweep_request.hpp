#pragma once
// SweepRequest: what a caller asks of a mode sweep: the unit, the modes, the
// check run in each and the settings of a load check.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/tasks/chosen/chosen.hpp"
#include "veltrix/tasks/load/load_request.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::sweep {

// What is run in each personality.
enum class SweepCheck : std::uint8_t {
  Snapshot,  // "snapshot": read the unit's report
  Load,      // "load": also drive the footprint and read what moved
  Walk,      // "walk": a channel walk judged by a person
};

struct SweepRequest {
  rdm::Uid uid;
  std::vector<std::uint8_t> personalities;  // empty: every one the unit lists
  SweepCheck check = SweepCheck::Snapshot;
  std::uint8_t level = 255;           // under "load": the level held
  std::uint32_t seconds = 30;         // under "load": the hold per personality
  std::uint32_t interval_ms = 1000;   // under "load": how often the unit is re-read
  std::optional<std::uint32_t> max_load_seconds;  // under "load": the most holding in all
  // The units chosen and left alone on this bench, filled by the caller from
  // its own; never in JSON. The empty value leaves no unit alone.
  chosen::Chosen chosen;

  // The load run in each mode of a load check: the unit, level, seconds and
  // interval as asked (the load bounds them) and a copy of `chosen`; no
  // slots of its own, no neighbours, not the full frame.
  load::LoadRequest load_request() const;

  friend bool operator==(const SweepRequest&, const SweepRequest&) = default;
};

const json::Codec& json_codec(const SweepCheck*);
// JSON: `uid` is required; every other key may be left out and takes the
// default above; unknown keys are skipped, a key given twice is refused.
// Written in member order, `max_load_seconds` only when present; `chosen`
// is neither written nor read. No bounds are applied here.
const json::Codec& json_codec(const SweepRequest*);

}  // namespace veltrix::tasks::sweep
