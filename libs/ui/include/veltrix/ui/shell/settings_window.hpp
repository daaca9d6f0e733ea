#pragma once
// SettingsWindow: the non-modal "Settings" window: the General, Backups and
// AI Assistant tabs, whose choice is the model's `settings_tab` both ways (a
// view sets the tab before opening the window; picking a tab writes it
// back). The Backups and AI Assistant tabs are made by the views of those
// settings, given as makers; without one the tab says it is not here yet.
// Nothing is saved on closing: every control writes its setting at once.
// GUI thread.

#include <functional>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QTabWidget;

#include "veltrix/ui/shell/general_settings_view.hpp"

namespace veltrix::ui {

class SettingsWindow final : public QWidget {
  Q_OBJECT

 public:
  struct Tabs {
    std::function<QWidget*()> backups;
    std::function<QWidget*()> assistant;
    std::function<void(const QString&)> open_help;  // shows a help topic address
  };

  // The tab follows and writes the core's settings tab (`models.facts`, `models.actions`).
  SettingsWindow(GeneralSettingsView::Models models, appmodel::AppUpdater* updater, Tabs tabs,
                 QWidget* parent = nullptr);

  QTabWidget* tabs() const { return tabs_; }
  GeneralSettingsView* general() const { return general_; }

 private:
  void follow_model();

  const appmodel::CoreFacts& facts_;
  appmodel::CoreActions& actions_;
  QTabWidget* tabs_;
  GeneralSettingsView* general_;
  bool following_ = false;  // the tab is being set from the model
};

}  // namespace veltrix::ui
