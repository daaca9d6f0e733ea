#pragma once
// ContentView: the main window's content: a splitter with the fixture list
// on the left (at least 220 wide, 260 at start) and the chosen item on the
// right (a universe's or the line's report, the selected unit's pane, or a
// placeholder that says why there is none), the toolbar with the five
// actions of a connection, and the one place where the model's sheets,
// alerts and requests for auxiliary windows are presented. Every sheet and
// alert mirrors a state of the model; closing it writes the state back. A
// change of a window request counter opens that window (the value found at
// the start opens nothing). The window title is the selected unit's title;
// its UID is kept as the `subtitle` property. GUI thread.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolBar>

#include "veltrix/ui/mainwindow/toolbar_rules.hpp"
#include "veltrix/ui/shell/main_window.hpp"

namespace veltrix::appmodel {
class AppModel;
class AppUpdater;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class CommandMenus;
class EmptyState;
class MainAlerts;
class PageStack;
class RefreshLater;
class SheetPresenter;
class SidebarView;
class UnitPane;
class RefreshPace;
class UniverseReportView;

class ContentView final : public MainWindow {
  Q_OBJECT
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitle_changed)

 public:
  struct Services {
    // Opens an auxiliary window by identifier ("help", "line-plan", ...).
    std::function<void(const QString& id)> open_window;
    // Where problem reports go, for the problem-report alert.
    std::function<std::string()> report_address;
    // The settings window and the About panel, from the application menu.
    std::function<void()> open_settings = {};
    std::function<void()> show_about = {};
    // The update checks; none: updates are unavailable.
    appmodel::AppUpdater* updater = nullptr;
    // The pace the fixture list, the unit pane and the menus follow a run
    // of changes at (a long line's read); none: each change in the turn
    // after it (the menus' at once).
    RefreshPace* pace = nullptr;
  };

  ContentView(appmodel::AppModel& model, QuitHandshake& quit, Services services, QWidget* parent = nullptr);
  ~ContentView() override;

  appmodel::AppModel& model() const { return model_; }
  QString subtitle() const { return subtitle_; }
  SidebarView* sidebar() const { return sidebar_; }
  UnitPane* unit_pane() const { return unit_pane_; }
  // Brings the paced views (the fixture list, the unit pane, the menus) up
  // to the model now: a picture of the window shows the model as it stands.
  void flush_views();
  SheetPresenter* sheets() const { return sheets_; }
  MainAlerts* alerts() const { return alerts_; }
  CommandMenus* menus() const { return menus_; }
  QToolBar* toolbar() const { return toolbar_; }
  // How many times the toolbar was brought up to the model, since it was
  // made: once per turn however many of its facts changed in it.
  int toolbar_refreshes() const { return toolbar_refreshes_; }
  QSplitter* splitter() const { return splitter_; }
  // Shows the help window at a topic address.
  void open_help(const QString& address);
  // Opens an auxiliary window by identifier, and the settings window.
  void open_window(const QString& id) const {
    if (services_.open_window) services_.open_window(id);
  }
  void open_settings() const {
    if (services_.open_settings) services_.open_settings();
  }
  void show_about() const {
    if (services_.show_about) services_.show_about();
  }

 Q_SIGNALS:
  void subtitle_changed();

 protected:
  // The first showing starts drawing the connected toolbar's icons ahead.
  void showEvent(QShowEvent* event) override;

 private:
  void build_sheets();
  void refresh_toolbar();
  void refresh_detail();
  void run_toolbar(ToolbarCommand command);
  template <class Feature>
  void watch_counter(Feature& feature, void (Feature::*changed)(), int (Feature::*read)() const,
                     const QString& window);

  appmodel::AppModel& model_;
  Services services_;
  QSplitter* splitter_;
  SidebarView* sidebar_;
  PageStack* detail_;
  EmptyState* placeholder_;
  UniverseReportView* line_report_;
  UnitPane* unit_pane_;
  QToolBar* toolbar_;
  std::vector<QAction*> toolbar_actions_;  // by ToolbarCommand
  // What each button shows now (by ToolbarCommand; none: hidden).
  struct ShownToolbarItem {
    ToolbarItem item;
    QColor colour;
    friend bool operator==(const ShownToolbarItem&, const ShownToolbarItem&) = default;
  };
  std::vector<std::optional<ShownToolbarItem>> toolbar_shown_;
  RefreshLater* toolbar_later_;
  // The icons the toolbar may show once connected, drawn one a turn after
  // the window first shows: rendering them from their drawings at the first
  // connect had put them all into that turn.
  QTimer* icons_ahead_;
  std::vector<std::pair<QString, QColor>> icons_to_draw_;
  bool icons_drawn_ahead_ = false;
  int toolbar_refreshes_ = 0;
  SheetPresenter* sheets_;
  MainAlerts* alerts_;
  CommandMenus* menus_;
  QString subtitle_;
};

}  // namespace veltrix::ui
