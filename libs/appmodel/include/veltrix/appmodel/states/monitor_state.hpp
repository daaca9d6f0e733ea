#pragma once
// MonitorState: the one-unit monitor: its polling loop and whether it polls now.
// Observed by its views; the model holds it while it exists (null: none).
// Its further state arrives with the work that runs it. GUI thread.

#include "veltrix/appmodel/states/loop_state.hpp"

namespace veltrix::appmodel {

class MonitorState : public LoopState {
  Q_OBJECT

 public:
  explicit MonitorState(QObject* parent = nullptr) : LoopState(parent) {}
};

}  // namespace veltrix::appmodel
