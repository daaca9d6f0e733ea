#pragma once
// GdtfLibraryState: the GDTF library sheet.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

namespace veltrix::appmodel {

struct GdtfLibraryState {
  friend bool operator==(const GdtfLibraryState&, const GdtfLibraryState&) = default;
};

}  // namespace veltrix::appmodel
