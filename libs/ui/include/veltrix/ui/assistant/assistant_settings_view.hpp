#pragma once
// AssistantSettingsView: the settings window's AI Assistant tab, 520 wide:
// what connecting an assistant does, the failed status refresh in the fault
// colour, one AssistantRow per installed assistant application, the
// first-question hint after a connect, and the remote-access section. While
// the tab shows it refreshes the statuses every 2 s. It presents the
// snippet sheet and the "Disconnect in the assistant" and "Veltrix" alerts
// from the connections' members and clears each member when its sheet or
// alert closes. A build without an assistant server shows one sentence
// only. GUI thread.

#include <functional>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>

class QLabel;
class QMessageBox;
class QVBoxLayout;

namespace veltrix::appmodel {
class AgentModel;
class AssistantConnections;
class AssistantModel;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class AdvancedAssistantAccess;
class SnippetSheet;

class AssistantSettingsView final : public QWidget {
  Q_OBJECT

 public:
  // `open_help` shows a help topic address.
  AssistantSettingsView(appmodel::AgentModel& agent, appmodel::AssistantModel& assistants,
                        std::function<void(const QString&)> open_help,
                        QWidget* parent = nullptr);

  const QTimer& refresh_timer() const { return refresh_timer_; }
  // The rows shown, in order; the hint when it shows.
  QList<QWidget*> rows() const;
  QWidget* hint() const { return hint_; }
  SnippetSheet* snippet_sheet() const;
  QMessageBox* alert() const;

  // As tall as its wrapped texts need at its one width, at every text size.
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void refresh_list();
  void refresh_hint();
  void present();

  appmodel::AgentModel& agent_;
  appmodel::AssistantModel& assistants_;
  appmodel::AssistantConnections& connections_;
  QTimer refresh_timer_;
  QLabel* status_error_ = nullptr;
  QWidget* list_ = nullptr;
  QVBoxLayout* list_rows_ = nullptr;
  QVBoxLayout* hint_place_ = nullptr;
  QWidget* hint_ = nullptr;
  QPointer<SnippetSheet> snippet_sheet_;
  QPointer<QMessageBox> alert_;
};

}  // namespace veltrix::ui
