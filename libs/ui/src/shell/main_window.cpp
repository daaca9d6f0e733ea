// MainWindow: the frame, the Quit command and the close through the handshake.

#include "veltrix/ui/shell/main_window.hpp"

#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenuBar>

#include "veltrix/ui/shell/window_table.hpp"

namespace veltrix::ui {

MainWindow::MainWindow(appmodel::AppModel& model, QuitHandshake& quit, QWidget* parent)
    : QMainWindow(parent), model_(model), quit_(quit) {
  const WindowSpec& spec = window_table().front();
  setObjectName(QStringLiteral("main"));
  setWindowTitle(QString::fromUtf8(spec.title));
  setMinimumSize(*spec.minimum_size);
  resize(spec.default_size);
  auto* frame = new QWidget(this);
  frame->setObjectName(QStringLiteral("content"));
  setCentralWidget(frame);

  QMenu* file = menuBar()->addMenu(tr("File"));
  QAction* quit_action = file->addAction(tr("Quit Veltrix"));
  quit_action->setObjectName(QStringLiteral("quit"));
  quit_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  quit_action->setShortcutContext(Qt::ApplicationShortcut);
  connect(quit_action, &QAction::triggered, &quit_, &QuitHandshake::request);
  connect(&quit_, &QuitHandshake::approved, this, [] { QApplication::quit(); });
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  quit_.set_model(&model_);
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
