#pragma once
// StandardsState: the filed standards sheet.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

namespace veltrix::appmodel {

struct StandardsState {
  friend bool operator==(const StandardsState&, const StandardsState&) = default;
};

}  // namespace veltrix::appmodel
