#pragma once
// MainWindow: the frame of the application's main window (its content widget,
// which `ContentView` fills with the sidebar and the unit pane, and the line's
// state in its status bar), its File menu with the Quit command
// last, the View menu's text size items and the text size root that every
// window follows. Closing it, Ctrl+W, Ctrl+Q and the termination signals all ask
// the one quit handshake; the window closes and the application ends only on
// its answer. Each showing hands the handshake the line's state and the
// connection.

#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>

#include "veltrix/ui/shell/quit_handshake.hpp"

namespace veltrix::appmodel {
class ConnectModel;
class CoreActions;
class CoreFacts;
}  // namespace veltrix::appmodel

namespace veltrix::ui {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The status bar follows the core's line state; the text size is the
  // core's to store; `connect_model` releases the line when the handshake asks.
  MainWindow(const appmodel::CoreFacts& facts, appmodel::CoreActions& actions,
             appmodel::ConnectModel& connect_model, QuitHandshake& quit, QWidget* parent = nullptr);

  // The File menu (Quit last) and the View menu, for the commands to join.
  QMenu* file_menu() const { return file_menu_; }
  QMenu* view_menu() const { return view_menu_; }

 Q_SIGNALS:
  // The window's first showing: where start-up work that needs a window begins.
  void first_shown();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  const appmodel::CoreFacts& facts_;
  appmodel::CoreActions& actions_;
  appmodel::ConnectModel& connect_model_;
  QuitHandshake& quit_;
  bool shown_ = false;
  QMenu* file_menu_ = nullptr;
  QMenu* view_menu_ = nullptr;
};

}  // namespace veltrix::ui
