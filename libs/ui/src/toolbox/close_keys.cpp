// The keys that close a window, and its buttons' access keys.

#include "veltrix/ui/toolbox/close_keys.hpp"

#include <QtCore/QEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>

#include "veltrix/ui/toolbox/access_keys.hpp"

namespace veltrix::ui {
namespace {

// Gives the window's buttons their access keys as it shows, and again a
// turn after its layout asks anew (a step shown, a button renamed).
class AccessKeysKept final : public QObject {
 public:
  explicit AccessKeysKept(QWidget* window) : QObject(window), window_(window) {
    setObjectName(QStringLiteral("accessKeys"));
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) &&
        !pending_) {
      pending_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            pending_ = false;
            if (window_->isVisible()) give_access_keys(window_);
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QWidget* window_;
  bool pending_ = false;
};

}  // namespace

void add_close_keys(QWidget* window, EscapeCloses escape) {
  if (window->findChild<QShortcut*>(QStringLiteral("closeKey"), Qt::FindDirectChildrenOnly)) return;  // once
  QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_W)};
  for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Close))
    if (!keys.contains(key)) keys << key;
  if (escape == EscapeCloses::Yes) keys << QKeySequence(Qt::Key_Escape);
  for (const QKeySequence& key : keys) {
    auto* shortcut = new QShortcut(key, window);
    shortcut->setContext(Qt::WindowShortcut);
    shortcut->setObjectName(QStringLiteral("closeKey"));
    QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
  }
  // The main window's own controls keep their texts: its menus have the keys.
  if (!window->inherits("QMainWindow")) new AccessKeysKept(window);
}

}  // namespace veltrix::ui
