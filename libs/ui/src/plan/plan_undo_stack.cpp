// PlanUndoStack: the model's plan steps as commands of a QUndoStack.

#include "veltrix/ui/plan/plan_undo_stack.hpp"

#include <QtGui/QUndoCommand>

namespace veltrix::ui {

namespace {

class PlanStep final : public QUndoCommand {
 public:
  PlanStep(const QString& name, std::function<bool()> toggle) : QUndoCommand(name), toggle_(std::move(toggle)) {}

  // The first redo is the push: the model has made the change already.
  void redo() override {
    if (pushed_) return run();
    pushed_ = true;
  }
  void undo() override { run(); }

 private:
  void run() {
    if (!toggle_()) setObsolete(true);
  }

  std::function<bool()> toggle_;
  bool pushed_ = false;
};

}  // namespace

void PlanUndoStack::add(const QString& name, std::function<bool()> toggle) {
  stack_.push(new PlanStep(name, std::move(toggle)));
}

}  // namespace veltrix::ui
