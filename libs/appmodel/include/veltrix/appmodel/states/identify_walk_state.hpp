#pragma once
// IdentifyWalkState: an identify walk in progress: its stepping loop and whether it steps now.
// Observed by its views; the model holds it while it exists (null: none).
// Its further state arrives with the work that runs it. GUI thread.

#include "veltrix/appmodel/states/loop_state.hpp"

namespace veltrix::appmodel {

class IdentifyWalkState : public LoopState {
  Q_OBJECT

 public:
  explicit IdentifyWalkState(QObject* parent = nullptr) : LoopState(parent) {}
};

}  // namespace veltrix::appmodel
