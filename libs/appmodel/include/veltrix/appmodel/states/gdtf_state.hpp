#pragma once
// GdtfState: a unit's GDTF sheet.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

#include <string>

namespace veltrix::appmodel {

struct GdtfState {
  std::string uid;
  std::string title;
  friend bool operator==(const GdtfState&, const GdtfState&) = default;
};

}  // namespace veltrix::appmodel
