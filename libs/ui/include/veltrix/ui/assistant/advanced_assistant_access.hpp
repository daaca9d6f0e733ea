#pragma once
// AdvancedAssistantAccess: the "Advanced" disclosure at the foot of the AI
// Assistant tab: why the bench's own server did not start, the
// "allowRemoteAssistants" toggle (read by the model at the server's next
// start, port 8120), where the running server answers and its password
// (AssistantPassword). The address and password describe the running
// server (the model's agent_server_*), not the toggle. It starts expanded
// unless VELTRIX_AUTO_ADVANCED is "0" or empty. GUI thread.

#include <optional>

#include <QtWidgets/QWidget>


class QCheckBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace veltrix::appmodel {
class AgentModel;
class AssistantModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

// Whether the section starts expanded for a VELTRIX_AUTO_ADVANCED value
// (none: the variable is not set).
bool advanced_starts_expanded(const std::optional<QString>& value);

class AdvancedAssistantAccess final : public QWidget {
  Q_OBJECT

 public:
  AdvancedAssistantAccess(appmodel::AgentModel& agent, appmodel::AssistantModel& assistants,
                          QWidget* parent = nullptr);

  bool expanded() const;
  void set_expanded(bool expanded);
  QCheckBox* allow_remote() const { return allow_remote_; }

 private:
  void refresh();

  appmodel::AgentModel& agent_;
  appmodel::AssistantModel& assistants_;
  QToolButton* disclosure_;
  QWidget* content_;
  QLabel* server_error_;
  QCheckBox* allow_remote_;
  QLabel* address_;
  QVBoxLayout* password_place_;
  QWidget* password_ = nullptr;
};

}  // namespace veltrix::ui
