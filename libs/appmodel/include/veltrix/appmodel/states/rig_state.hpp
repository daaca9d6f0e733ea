#pragma once
// RigState: the rig sheet window.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

namespace veltrix::appmodel {

struct RigState {
  friend bool operator==(const RigState&, const RigState&) = default;
};

}  // namespace veltrix::appmodel
