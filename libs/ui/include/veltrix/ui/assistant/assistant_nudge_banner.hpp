#pragma once
// AssistantNudgeBanner: the strip across the detail column inviting the
// technician to let an assistant read the saved scans, with its divider
// below; shown while the connections' show_nudge holds. "Set Up…" answers
// the nudge, turns the settings window to the AI Assistant tab and opens
// it (or brings it forward); "Not Now" only answers it. Given the core's
// facts and actions: turning the settings window's tab is the core's own.
// GUI thread.

#include <functional>
#include <vector>

#include <QtWidgets/QWidget>

class QLabel;

namespace veltrix::appmodel {
class AssistantConnections;
class CoreActions;
class CoreFacts;
}  // namespace veltrix::appmodel
namespace veltrix::assistants {
struct Status;
}  // namespace veltrix::assistants

namespace veltrix::ui {

// "Want to ask <name> about this fixture?" when exactly one listed
// assistant application (not the hand-set one) is installed, else the
// generic question.
QString nudge_headline(const std::vector<assistants::Status>& statuses);

class AssistantNudgeBanner final : public QWidget {
  Q_OBJECT

 public:
  AssistantNudgeBanner(const appmodel::CoreFacts& facts, appmodel::CoreActions& actions,
                       std::function<void()> open_settings, QWidget* parent = nullptr);

  QLabel* headline() const { return headline_; }

 private:
  void refresh();

  const appmodel::CoreFacts& facts_;
  appmodel::CoreActions& actions_;
  appmodel::AssistantConnections& connections_;
  QLabel* headline_;
};

}  // namespace veltrix::ui
