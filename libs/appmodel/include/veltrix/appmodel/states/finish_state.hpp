#pragma once
// FinishState: the finish-repair sheet.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

#include <string>

namespace veltrix::appmodel {

struct FinishState {
  std::string uid;
  std::string title;
  friend bool operator==(const FinishState&, const FinishState&) = default;
};

}  // namespace veltrix::appmodel
