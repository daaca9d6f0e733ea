#pragma once
// AssistantModel: the model of the assistant-connection sheets, made with the
// application model and kept for its life. Its state and operations arrive
// with those sheets. GUI thread.

#include <QtCore/QObject>

namespace veltrix::appmodel {

class AssistantModel : public QObject {
  Q_OBJECT

 public:
  explicit AssistantModel(QObject* parent = nullptr) : QObject(parent) {}

  // Called after every unit read; may start a look at the assistant
  // applications to nudge the technician. Returns at once, never fails.
  void note_scan();
};

}  // namespace veltrix::appmodel
