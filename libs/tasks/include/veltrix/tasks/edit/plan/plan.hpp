#pragma once
// Plan: the addresses and personalities a technician wants for the units of
// one line, one row per unit; an absent value keeps the unit's own.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::tasks::edit::plan {

struct PlanRow {
  rdm::Uid uid;
  std::optional<std::uint16_t> dmx_address;
  std::optional<std::uint8_t> personality;

  friend bool operator==(const PlanRow&, const PlanRow&) = default;
};

struct Plan {
  std::vector<PlanRow> rows;  // in the technician's order
  // This plan puts a line back as it was (AppliedPlan::put_back): overlaps
  // it leaves do not stop it being sent.
  bool put_back = false;

  friend bool operator==(const Plan&, const Plan&) = default;
};

// JSON: {"uid", "dmx_address", "personality"} (absent values as null) and
// {"rows", "put_back"}. Read back, a row needs "uid" and a plan "rows".
const json::Codec& json_codec(const PlanRow*);
const json::Codec& json_codec(const Plan*);

}  // namespace veltrix::tasks::edit::plan
