#pragma once
// CheckedPlan: a plan checked against the line as it was read: where each
// unit is and would be, why a row cannot be sent, and which units the plan
// would put on common slots.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::edit::plan {

// Where a unit is or would be.
struct Setting {
  std::uint16_t address = 0;
  std::uint8_t personality = 0;
  std::optional<std::uint16_t> footprint;  // absent when unknown

  // The slots it takes: address to address + footprint - 1 (at most 65535),
  // none when the footprint is unknown or 0.
  std::optional<std::pair<std::uint16_t, std::uint16_t>> slots() const;

  friend bool operator==(const Setting&, const Setting&) = default;
};

struct UnitCheck {
  rdm::Uid uid;
  std::optional<std::string> label;
  std::optional<Setting> from;  // where it is now
  std::optional<Setting> to;    // where the plan puts it
  bool in_plan = false;         // it has a row in the plan
  // Why its row cannot be sent; empty when it can.
  std::vector<text::Sentence> refusals;

  // Both settings known and differing in address or personality.
  bool changes() const;

  friend bool operator==(const UnitCheck&, const UnitCheck&) = default;
};

// Two units the plan would put on common slots, in units order.
struct PlanOverlap {
  rdm::Uid a;
  rdm::Uid b;
  std::uint16_t first = 0;  // the common slots
  std::uint16_t last = 0;
  // The same model in the same personality on exactly the same slots.
  bool stacked = false;
  text::Sentence sentence;

  friend bool operator==(const PlanOverlap&, const PlanOverlap&) = default;
};

// Units stacked on the same slots.
struct PlanStack {
  std::vector<rdm::Uid> uids;
  std::uint16_t first = 0;
  std::uint16_t last = 0;
  text::Sentence sentence;

  friend bool operator==(const PlanStack&, const PlanStack&) = default;
};

struct CheckedPlan {
  std::vector<UnitCheck> units;  // rows first, in plan order, then the rest of the line
  std::vector<PlanOverlap> overlaps;
  std::vector<PlanStack> stacks;
  bool put_back = false;  // copied from the plan

  friend bool operator==(const CheckedPlan&, const CheckedPlan&) = default;
};

// JSON: fields in declaration order, absent values as null, lists always.
const json::Codec& json_codec(const Setting*);
const json::Codec& json_codec(const UnitCheck*);
const json::Codec& json_codec(const PlanOverlap*);
const json::Codec& json_codec(const PlanStack*);
const json::Codec& json_codec(const CheckedPlan*);

}  // namespace veltrix::tasks::edit::plan
