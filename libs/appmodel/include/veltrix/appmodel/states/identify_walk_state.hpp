#pragma once
// IdentifyWalkState: an identify walk in progress: its stepping loop and whether it steps now.
// A QObject observed by its views; the model holds it while it exists
// (null: none). Its further state arrives with the work that runs it. GUI thread.

#include <optional>

#include <QtCore/QObject>
#include <QtCore/QProperty>

#include "veltrix/appmodel/task_handle.hpp"

namespace veltrix::appmodel {

class IdentifyWalkState : public QObject {
  Q_OBJECT

 public:
  explicit IdentifyWalkState(QObject* parent = nullptr) : QObject(parent) {}

  // The loop's handle, cancelled when the line is released for quit.
  std::optional<TaskHandle> task;

  bool running() const { return running_.value(); }
  void set_running(bool running) { running_ = running; }
  QBindable<bool> bindable_running() { return &running_; }

 Q_SIGNALS:
  void running_changed();

 private:
  Q_OBJECT_BINDABLE_PROPERTY(IdentifyWalkState, bool, running_, &IdentifyWalkState::running_changed)
};

}  // namespace veltrix::appmodel
