#pragma once
// MonitorView: the unit pane's monitor mode. The controls bar (what to watch,
// how often, Start / Stop, the load button, the session's status, its
// summary) above the body the pane's rule picks: the whole line's body, this
// unit's view (load banner, live sensors and chart, events), or an empty
// state. It opens the session summaries by itself when they arrive and keeps
// its own choices (scope, interval, sensors toggle, charted sensor) when
// another unit is selected. Every change to a session is one model call.
// The unit's view sets the sensors and the events side by side where the
// pane holds both at their least widths, else the sensors (and their chart)
// above the events, so a narrow pane at a large text size needs no sideways
// scroll to reach them. It follows the monitor model, the output facts (may
// DMX be sent, is it held) and the assistant's monitors (the agent model).

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "veltrix/appmodel/states/line_monitor_state.hpp"
#include "veltrix/appmodel/states/monitor_state.hpp"
#include "veltrix/ui/monitor/monitor_rules.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolButton;

namespace veltrix::appmodel {
class AgentModel;
class CoreFacts;
struct ModelServices;
class MonitorModel;
class OutputFacts;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class EmptyState;
class EventsColumn;
class LineMonitorBody;
class LiveSensors;
class LoadBanner;
class PageStack;
class RefreshLater;

class MonitorView final : public QWidget {
  Q_OBJECT

 public:
  // The load banner counts down on the clock of `services`.
  MonitorView(const appmodel::CoreFacts& facts, appmodel::MonitorModel& monitor, const appmodel::OutputFacts& output,
              const appmodel::AgentModel& agent, const appmodel::ModelServices& services,
              std::function<void(const QString&)> open_help, QWidget* parent = nullptr);

  void set_uid(const std::string& uid);
  MonitorScope scope() const { return scope_; }
  std::chrono::seconds interval() const { return interval_; }
  MonitorContent content() const;

  QPushButton* start_button() const { return start_; }
  QPushButton* stop_button() const { return stop_; }
  QPushButton* load_button() const { return load_; }
  QLabel* status() const { return status_; }
  EmptyState* empty_state() const { return empty_; }
  LiveSensors* sensors() const { return sensors_; }
  LineMonitorBody* line_body() const { return line_body_; }
  LoadBanner* load_banner() const { return banner_; }
  QComboBox* interval_picker() const { return every_; }
  // The summary sheet open now, if any.
  QWidget* open_summary() const { return summary_sheet_; }
  // How often the pane has followed its model: once per turn at most.
  int refreshes() const { return refreshes_; }
  // Whether the unit's view has the sensors above the events (else beside them).
  bool columns_stacked() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::shared_ptr<appmodel::MonitorState> state() const;
  void follow_records();
  void refresh();
  void set_scope(MonitorScope scope);
  void show_summary();
  void show_line_summary();
  // Opens `sheet` as the summary sheet, in place of the one open.
  void open_summary_sheet(QDialog* sheet);
  // Side by side where the room holds both columns whole, else stacked.
  void arrange_columns();
  void arrange_line_body();
  void show_load_report(const tasks::load::LoadReport& report);

  const appmodel::CoreFacts& facts_;
  appmodel::MonitorModel& monitor_;
  const appmodel::OutputFacts& output_;
  const appmodel::AgentModel& agent_;
  std::function<void(const QString&)> open_help_;
  std::string uid_;
  MonitorScope scope_ = MonitorScope::Fixture;
  std::chrono::seconds interval_{2};
  bool line_sensors_ = false;
  bool shown_once_ = false;
  std::optional<std::int64_t> chosen_;

  std::shared_ptr<appmodel::MonitorState> watched_;
  std::shared_ptr<appmodel::LineMonitorState> watched_line_;
  std::optional<tasks::monitor::SessionSummary> unit_summary_;
  std::optional<tasks::monitor::LineSummary> line_summary_;
  bool line_running_ = false;
  std::optional<bool> line_sensors_seen_;
  // What the load button shows: whether it ends the load.
  std::optional<bool> load_icon_;

  QToolButton* this_fixture_;
  QToolButton* whole_line_;
  QComboBox* every_;
  QCheckBox* sensors_too_;
  QPushButton* start_;
  QPushButton* stop_;
  QPushButton* load_;
  QLabel* agent_note_;
  QLabel* status_;
  QProgressBar* spinner_;
  QPushButton* summary_;
  PageStack* body_;
  LineMonitorBody* line_body_;
  QWidget* unit_view_;
  LoadBanner* banner_;
  QScrollArea* room_;
  QSplitter* columns_;
  LiveSensors* sensors_;
  EventsColumn* events_;
  EmptyState* empty_;
  // Cleared by Qt when the sheet goes, also while this view is being torn down.
  QPointer<QWidget> summary_sheet_;
  RefreshLater* refresh_later_;
  int refreshes_ = 0;
};

}  // namespace veltrix::ui
