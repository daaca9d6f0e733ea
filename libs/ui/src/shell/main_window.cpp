// MainWindow: the frame, the Quit command and the close through the handshake.

#include "veltrix/ui/shell/main_window.hpp"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <algorithm>
#include <cmath>

#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/ui/shell/key_over_modal.hpp"
#include "veltrix/ui/shell/text_size_commands.hpp"
#include "veltrix/ui/shell/window_table.hpp"
#include "veltrix/ui/toolbox/close_keys.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"
#include "veltrix/ui/toolbox/window_size_for_text.hpp"

namespace veltrix::ui {

MainWindow::MainWindow(const appmodel::CoreFacts& facts, appmodel::CoreActions& actions,
                       appmodel::ConnectModel& connect_model, QuitHandshake& quit, QWidget* parent)
    : QMainWindow(parent),
      facts_(facts),
      actions_(actions),
      connect_model_(connect_model),
      quit_(quit) {
  const WindowSpec& spec = window_table().front();
  setObjectName(QStringLiteral("main"));
  setWindowTitle(QString::fromUtf8(spec.title));
  setMinimumSize(*spec.minimum_size);
  resize(spec.default_size);
  keep_on_screen(this);  // both held to the screen's room as it shows
  // Beside a larger text (the text size's or the desktop font's) the window
  // opens and grows as much larger, as far as its screen has room; a
  // smaller text never narrows it.
  grow_with_text(this, spec.default_size);
  auto* frame = new QWidget(this);
  frame->setObjectName(QStringLiteral("content"));
  setCentralWidget(frame);

  // As Linux programs have it: Quit ends the File menu, and each menu's
  // title has its Alt key (Alt+F opens File).
  file_menu_ = menuBar()->addMenu(tr("&File"));
  file_menu_->setObjectName(QStringLiteral("fileMenu"));
  QAction* quit_action = file_menu_->addAction(tr("Quit Veltrix"));
  quit_action->setObjectName(QStringLiteral("quit"));
  quit_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  quit_action->setShortcutContext(Qt::ApplicationShortcut);
  connect(quit_action, &QAction::triggered, &quit_, &QuitHandshake::request);
  keep_key_over_modal(quit_action);
  // Once the line is released the program ends, whatever sheet is open:
  // quit() would first ask every window to close, and a sheet that holds
  // its place while its work runs would cancel the quit.
  connect(&quit_, &QuitHandshake::approved, this, [] { QCoreApplication::exit(0); });

  // Ctrl+W closes this window as its title bar does: through the handshake.
  add_close_keys(this, EscapeCloses::No);

  view_menu_ = menuBar()->addMenu(tr("&View"));
  view_menu_->setObjectName(QStringLiteral("viewMenu"));
  QMenu* view = view_menu_;
  auto* text_size = new TextSizeCommands(facts_, actions_, this);
  view->addActions({text_size->bigger(), text_size->smaller(), text_size->actual_size()});
  // Every window of the application, this one first, follows the one scale.
  new TextSizeRoot(facts_, this);

  // Until the toolbar's status lines come, the status bar says what the line is.
  auto* status = new QLabel(facts_.connection().label(), this);
  status->setObjectName(QStringLiteral("connectionStatus"));
  status->setTextFormat(Qt::PlainText);
  statusBar()->addWidget(status);
  connect(&facts_, &appmodel::CoreFacts::connection_changed, status,
          [this, status] { status->setText(facts_.connection().label()); });
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  quit_.set_model(&facts_, &connect_model_);
  if (!shown_) {
    shown_ = true;
    Q_EMIT first_shown();
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (quit_.replied()) {
    event->accept();
    return;
  }
  event->ignore();
  quit_.request();
}

}  // namespace veltrix::ui
