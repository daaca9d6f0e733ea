#pragma once
// AppWindows: every window of the program around its one model: the main
// window, the auxiliary windows opened by identifier (line plan, wire log,
// compare, rig sheet, help, licences), the one settings window and the
// About panel, each reachable from the main window's menus, toolbar, rows
// and sheets. The program makes one; the whole-app tests make theirs on the
// simulated line.
//
//   AppWindows windows(model, quit, &updater);
//   windows.main_window().show();

#include <memory>

#include <QtCore/QPointer>
#include <QtCore/QString>

#include "veltrix/ui/shell/window_registry.hpp"

namespace veltrix::appmodel {
class AppModel;
class AppUpdater;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class AboutPanel;
class ContentView;
class ModelHelpSource;
class QuitHandshake;
class SettingsWindow;

class AppWindows {
 public:
  AppWindows(appmodel::AppModel& model, QuitHandshake& quit, appmodel::AppUpdater* updater);
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  ContentView& main_window() { return *main_; }
  WindowRegistry& windows() { return windows_; }
  // The settings window, made when first asked for and again after it closed.
  void open_settings();
  SettingsWindow* settings_window() const;
  AboutPanel* about() const { return about_.get(); }
  // Shows a help topic address in the help window.
  void open_help(const QString& address);

 private:
  appmodel::AppModel& model_;
  appmodel::AppUpdater* updater_;
  std::unique_ptr<ModelHelpSource> help_;
  WindowRegistry windows_;
  std::unique_ptr<ContentView> main_;
  std::unique_ptr<AboutPanel> about_;
  QPointer<SettingsWindow> settings_;
};

}  // namespace veltrix::ui
