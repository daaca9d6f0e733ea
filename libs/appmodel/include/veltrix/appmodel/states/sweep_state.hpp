#pragma once
// SweepState: the mode sweep sheet.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

#include <string>

namespace veltrix::appmodel {

struct SweepState {
  std::string uid;
  std::string title;
  friend bool operator==(const SweepState&, const SweepState&) = default;
};

}  // namespace veltrix::appmodel
