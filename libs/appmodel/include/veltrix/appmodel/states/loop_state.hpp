#pragma once
// LoopState: what the states driven by a loop of their own (a monitor's
// polls, an identify walk's steps) share: the loop's handle, cancelled when
// the line is released for quit, and whether it runs now. GUI thread.

#include <QtCore/QObject>
#include <QtCore/QProperty>
#include <optional>

#include "veltrix/appmodel/task_handle.hpp"

namespace veltrix::appmodel {

class LoopState : public QObject {
  Q_OBJECT

 public:
  explicit LoopState(QObject* parent = nullptr) : QObject(parent) {}

  std::optional<TaskHandle> task;

  bool running() const { return running_.value(); }
  void set_running(bool running) { running_ = running; }
  QBindable<bool> bindable_running() { return &running_; }

 Q_SIGNALS:
  void running_changed();

 private:
  Q_OBJECT_BINDABLE_PROPERTY(LoopState, bool, running_, &LoopState::running_changed)
};

}  // namespace veltrix::appmodel
