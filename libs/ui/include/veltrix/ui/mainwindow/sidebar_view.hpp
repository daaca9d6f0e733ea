#pragma once
// SidebarView: the left column of the main window: the fixture list of the
// single line (sections, the line row, one row per unit, each unit's menu),
// the "No fixtures found" panel over it, and pinned below it the identify
// bars, the assistant banner and the status row (connection dot and text,
// backup line, spinner, discovery progress with its Stop, the rig sheet's
// count, the reading Stop). Reads the model and calls its operations; the
// list's selection goes to the model and follows it, without echo. A rig's
// own sidebar takes the list's place once it is built. GUI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QtGui/QColor>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QWidget>

#include "veltrix/appmodel/models_fwd.hpp"
#include "veltrix/ui/mainwindow/fixture_row_rules.hpp"
#include "veltrix/ui/mainwindow/fixture_tree_view.hpp"
#include "veltrix/ui/mainwindow/toolbar_rules.hpp"
#include "veltrix/ui/shell/spaced_pace.hpp"

class QProgressBar;

namespace veltrix::ui {

class EmptyState;
class FixtureListModel;
class FixtureRowDelegate;
class RigFilterBar;
class RefreshLater;
class RefreshPace;
class RigRowDelegate;

class SidebarView final : public QWidget {
  Q_OBJECT

 public:
  // What the list and the panel round it show and act on: the line, its
  // units and the selection through the core, and the features whose state
  // a row or the panel shows or whose command a row's menu gives.
  struct Models {
    const appmodel::CoreFacts& facts;
    appmodel::CoreActions& actions;
    appmodel::Readings& readings;
    appmodel::ReadingModel& reading;
    appmodel::ConnectModel& connect;
    appmodel::WatchModel& watch;
    appmodel::KnowledgeModel& knowledge;
    appmodel::AgentModel& agent;
    appmodel::OutputModel& output;
    appmodel::OutputFacts& output_facts;
    appmodel::MonitorModel& monitor;
    appmodel::ChangeModel& change;
    appmodel::RepairModel& repair;
    appmodel::RigModel& rig;
    appmodel::BackupModel& backup;

    // The same, handed out by the core (any type with the core's accessors).
    template <class Core>
    static Models of(Core& core) {
      return {core.facts(),           core.actions(),       core.readings(),
              core.reading_model(),   core.connect_model(), core.watch_model(),
              core.knowledge_model(), core.agent_model(),   core.output_model(),
              core.output_facts(),    core.monitor_model(), core.change_model(),
              core.repair_model(),    core.rig_model(),     core.backup_model()};
    }
  };

  explicit SidebarView(Models models, QWidget* parent = nullptr);

  QTreeView* list() const { return list_; }
  FixtureListModel* rows() const { return rows_; }
  FixtureRowDelegate* delegate() const { return delegate_; }
  // The filter bar shown above the list while a rig is connected.
  RigFilterBar* rig_filter_bar() const { return rig_bar_; }
  // The menu of a rig universe's header (the caller owns it).
  QMenu* universe_menu(std::uint16_t universe, QWidget* parent);
  // The menu of the unit row, built as the model stands now (the caller owns it).
  QMenu* row_menu(const std::string& uid, QWidget* parent);
  // Opens the settings window (the backup line's trouble opens its Backups tab).
  void set_open_settings(std::function<void()> open_settings) { open_settings_ = std::move(open_settings); }
  // Follows a run of the model's changes (a long line's read) at `pace`:
  // the rows and the panel at most once per its spacing, the last change
  // one spacing after it at the latest. None (as made): each change in the
  // turn after it. While the line's findings stand in groups (a crowded
  // line, each unit read changing every group's row), the rows follow at
  // kGroupedFrames times the spacing.
  void set_pace(RefreshPace* pace);
  static constexpr int kGroupedFrames = 6;
  // Brings the rows and the panel up to the model now, when a change of this
  // turn is still to come.
  void flush_rows();
  // How many times the panel round the list followed the model, since it was
  // made: once per turn however many of its fields changed in it.
  int refreshes() const { return refreshes_; }

 private:
  void rebuild_rows();
  void refresh();
  void follow_selection();
  void selection_changed();
  void show_menu(const QPoint& at);
  // `choose`: the row's unit is left alone now, so its first item chooses it.
  void run_row_command(RowCommand command, const std::string& uid, bool choose);
  // Opens each rig universe's group as the filter and the model say.
  void apply_expansion();
  void expansion_changed(const QModelIndex& index, bool open);
  void press_backup_line();

  Models models_;
  FixtureTreeView* list_;
  FixtureListModel* rows_;
  RefreshLater* rows_later_;
  // The pace given, and the rows' own while the line's findings are grouped.
  RefreshPace* pace_ = nullptr;
  std::unique_ptr<SpacedPace> grouped_pace_;
  // What the rows heard changed since they were last brought up to date
  // (FixtureListModel::Change values).
  unsigned rows_changed_ = 0;
  RefreshLater* panel_later_;
  int refreshes_ = 0;
  // The status dot's colour and pixel ratio as last drawn.
  QColor status_dot_colour_;
  qreal status_dot_ratio_ = 0;
  FixtureRowDelegate* delegate_;
  RigFilterBar* rig_bar_;
  RigRowDelegate* rig_delegate_;
  bool applying_expansion_ = false;
  // Whether the findings across universes stand open as the technician last
  // left them; none before they opened or closed it (kAcrossOpen decides).
  std::optional<bool> across_open_;
  EmptyState* empty_;
  QWidget* walk_bar_;
  QLabel* walk_detail_;
  QWidget* unlabelled_bar_;
  QLabel* unlabelled_text_;
  QWidget* assistant_banner_;
  QLabel* status_dot_;
  QLabel* status_label_;
  QLabel* backup_status_;
  QToolButton* backup_result_;
  std::optional<BackupLine> backup_line_;
  std::function<void()> open_settings_;
  QProgressBar* spinner_;
  QWidget* work_row_;
  QLabel* discovery_progress_;
  QPushButton* stop_discovery_;
  QLabel* sheet_read_;
  QPushButton* stop_reading_;
  bool applying_selection_ = false;
};

}  // namespace veltrix::ui
