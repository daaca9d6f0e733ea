#pragma once
// PlanProgress: what a plan being applied has done so far, as the
// application polls it from another thread while plan_apply blocks.

#include <cstdint>
#include <optional>
#include <vector>

#include "veltrix/tasks/edit/plan/applied_plan.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::json {
class Codec;
}

namespace veltrix::session {

struct PlanProgress {
  std::uint64_t of = 0;                                  // the rows the plan sends
  std::optional<rdm::Uid> sending;                       // the unit being written now
  std::vector<tasks::edit::plan::RowResult> rows;  // the rows done so far, in order

  friend bool operator==(const PlanProgress&, const PlanProgress&) = default;
};

// {"of", "sending" (left out when none), "rows"}.
const ::veltrix::json::Codec& json_codec(const PlanProgress*);

}  // namespace veltrix::session
