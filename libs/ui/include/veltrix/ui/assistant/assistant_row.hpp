#pragma once
// AssistantRow: one installed assistant application in the AI Assistant
// tab: its name, what connecting it does or its state, and its buttons:
// "Show Configuration…" for a hand-set assistant, "Update" then "Disconnect"
// for one connected to another copy of the bench, "Disconnect" when
// connected, else "Connect". While its own kind is busy its buttons are
// disabled and a small running indicator shows; other rows stay usable.
// GUI thread.

#include <QtWidgets/QWidget>

#include "veltrix/appmodel/assistant/assistant_connections.hpp"

class QLabel;
class QProgressBar;

namespace veltrix::ui {

// The row's second line for a status.
QString assistant_state_text(const assistants::Status& status);

class AssistantRow final : public QWidget {
  Q_OBJECT

 public:
  AssistantRow(appmodel::AssistantConnections& connections, assistants::Status status, QWidget* parent = nullptr);

  const assistants::Status& status() const { return status_; }
  // The buttons' object names in order ("connect", "disconnect", "update", "showConfiguration").
  QStringList buttons() const;

 private:
  void follow_busy();

  appmodel::AssistantConnections& connections_;
  assistants::Status status_;
  QList<QWidget*> buttons_;
  QProgressBar* running_;
};

}  // namespace veltrix::ui
