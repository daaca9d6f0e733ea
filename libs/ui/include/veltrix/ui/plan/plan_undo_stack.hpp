#pragma once
// PlanUndoStack: the line plan window's undo stack as the sink of the
// model's plan edits. Each step the model registers arrives done; undo and
// redo call its toggle, and a step whose toggle says it is spent (the plan
// closed or left editing) is dropped from the stack. GUI thread.
//
//   PlanUndoStack undo(stack);
//   model.nudge_plan_unit(MapMove::Direction::Right, false, &undo);   // stack: "Move Unit"

#include <QtGui/QUndoStack>

#include "veltrix/appmodel/plan/plan_undo_sink.hpp"

namespace veltrix::ui {

class PlanUndoStack final : public appmodel::PlanUndoSink {
 public:
  explicit PlanUndoStack(QUndoStack& stack) : stack_(stack) {}

  void add(const QString& name, std::function<bool()> toggle) override;

 private:
  QUndoStack& stack_;
};

}  // namespace veltrix::ui
