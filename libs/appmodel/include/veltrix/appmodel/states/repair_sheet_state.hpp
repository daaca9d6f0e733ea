#pragma once
// RepairSheetState: the repair sheet window.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

#include <string>

namespace veltrix::appmodel {

struct RepairSheetState {
  std::string uid;
  std::string title;
  friend bool operator==(const RepairSheetState&, const RepairSheetState&) = default;
};

}  // namespace veltrix::appmodel
