#pragma once
// PidLibraryState: the parameter library sheet.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

namespace veltrix::appmodel {

struct PidLibraryState {
  friend bool operator==(const PidLibraryState&, const PidLibraryState&) = default;
};

}  // namespace veltrix::appmodel
