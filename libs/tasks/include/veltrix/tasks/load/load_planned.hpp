#pragma once
// LoadPlanned: the levels a load test will hold, worked out from what the
// unit's monitor session already knows (nothing is asked or sent to plan),
// and `run`, the DMX addresses of a block.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/tasks/load/level_pair.hpp"
#include "veltrix/tasks/load/profile_plan.hpp"
#include "veltrix/tasks/load/rested_slot.hpp"
#include "veltrix/tasks/output/hold_plan.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::load {

struct LoadPlanned {
  // The model file's plan, only when it was found, fitted and applied.
  std::optional<ProfilePlan> profile_plan;
  // Channels held where the fixture rests, in slot-table order; none named
  // by `overrides`.
  std::vector<RestedSlot> rested;
  // The model file's pairs and the caller's, one per channel in channel
  // order; the caller's level wins, and the later of its own pairs.
  std::vector<LevelPair> overrides;
  // What output is to hold.
  output::HoldPlan plan;
  // The model-file note, the slot table's notes, then "load-unmapped" or
  // "load-drove-modules".
  std::vector<text::Sentence> notes;

  friend bool operator==(const LoadPlanned&, const LoadPlanned&) = default;
};

// JSON, written only (the application's preview of a load): the five members
// in the order above, `profile_plan` null when absent.
const json::Codec& json_codec(const LoadPlanned*);

// start, start + 1, ... for `count` addresses, keeping those up to 512 whose
// 16-bit sum did not wrap.
std::vector<std::uint16_t> run(std::uint16_t start, std::uint16_t count);

}  // namespace veltrix::tasks::load
