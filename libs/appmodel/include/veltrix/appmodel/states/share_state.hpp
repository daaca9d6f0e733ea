#pragma once
// ShareState: the GDTF Share sheet (a password typed there stays in it and is never logged).
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

namespace veltrix::appmodel {

struct ShareState {
  friend bool operator==(const ShareState&, const ShareState&) = default;
};

}  // namespace veltrix::appmodel
