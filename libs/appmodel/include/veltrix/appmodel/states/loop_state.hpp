#pragma once
// LoopState: what the states driven by a loop of their own (a monitor's
// polls, an identify walk's steps) share: the loop's handle, cancelled when
// the line is released for quit, and whether it runs now. GUI thread.

#include <QtCore/QObject>
#include <optional>

#include "veltrix/appmodel/task_handle.hpp"
#include "veltrix/appmodel/store_changed.hpp"

namespace veltrix::appmodel {

class MonitorModel;
class OutputModel;
struct TestAccess;

class LoopState : public QObject {
  Q_OBJECT

 public:
  explicit LoopState(QObject* parent = nullptr) : QObject(parent) {}

  std::optional<TaskHandle> task;

  bool running() const { return running_; }

 Q_SIGNALS:
  void running_changed();

 private:
  // Written by the model the loop belongs to alone (tests through their
  // own TestAccess).
  friend class MonitorModel;
  friend class OutputModel;
  friend struct TestAccess;
  void set_running(bool running) {
    if (store_changed(running_, running)) Q_EMIT running_changed();
  }

  bool running_{};
};

}  // namespace veltrix::appmodel
