#pragma once
// BehaviourState: the behaviour check sheet.
// Its fields and operations arrive with the work that opens it; the model
// holds it as an optional field, present while it is open.

#include <string>

namespace veltrix::appmodel {

struct BehaviourState {
  std::string uid;
  std::string title;
  friend bool operator==(const BehaviourState&, const BehaviourState&) = default;
};

}  // namespace veltrix::appmodel
