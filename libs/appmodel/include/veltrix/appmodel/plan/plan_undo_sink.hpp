#pragma once
// PlanUndoSink: where the line plan's edits register their undo steps. The
// model stays free of widgets: the plan window implements it with its
// QUndoStack, tests with a recording sink.
//
// A step arrives already done. Its `toggle` undoes it the first time it is
// called, redoes it the next, and so on: each call puts back the fields it
// holds and keeps the ones it replaced for the call after. A toggle that
// gives false did nothing (the plan was closed, or has left editing): the
// step is spent and the sink drops it.
//
//   sink.add(tr("Move Unit"), toggle);   // the Edit menu reads "Undo Move Unit"

#include <QtCore/QString>
#include <functional>

namespace veltrix::appmodel {

class PlanUndoSink {
 public:
  virtual ~PlanUndoSink() = default;
  virtual void add(const QString& name, std::function<bool()> toggle) = 0;
};

}  // namespace veltrix::appmodel
