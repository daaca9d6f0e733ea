#pragma once
// LinePlanState: the line plan window.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

#include <cstdint>
#include <optional>

namespace veltrix::appmodel {

struct LinePlanState {
  std::optional<std::uint16_t> universe;  // the rig universe planned; none on a single line
  friend bool operator==(const LinePlanState&, const LinePlanState&) = default;
};

}  // namespace veltrix::appmodel
