// The keys that close a window.

#include "veltrix/ui/toolbox/close_keys.hpp"

#include <QtGui/QKeySequence>
#include <QtGui/QShortcut>

namespace veltrix::ui {

void add_close_keys(QWidget* window, EscapeCloses escape) {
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
}

}  // namespace veltrix::ui
