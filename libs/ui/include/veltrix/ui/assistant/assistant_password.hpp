#pragma once
// AssistantPassword: the running assistant server's password in the
// remote-access section: "Password: …" (selectable, monospaced) with Copy
// (copy_password), and what the assistant does with it. For a server on the
// network (`remote`) it also offers "New Password…", which asks "Make a new
// password?" before the model makes one; for a loopback server it says the
// password changes at every connection. GUI thread.

#include <QtWidgets/QWidget>


class QPushButton;

namespace veltrix::appmodel {
class AgentModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class AssistantPassword final : public QWidget {
  Q_OBJECT

 public:
  AssistantPassword(appmodel::AgentModel& model, const QString& password, bool remote, QWidget* parent = nullptr);

  QPushButton* copy_button() const { return copy_; }
  // None for a loopback server.
  QPushButton* new_button() const { return new_; }

 private:
  void confirm_new();

  appmodel::AgentModel& model_;
  QString password_;
  QPushButton* copy_;
  QPushButton* new_ = nullptr;
};

}  // namespace veltrix::ui
