// ElidedLabel: one line, an ellipsis where it does not fit.

#include "veltrix/ui/toolbox/elided_label.hpp"

#include <QtGui/QPainter>

namespace veltrix::ui {

QSize ElidedLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(),
          QLabel::minimumSizeHint().height()};
}

QString ElidedLabel::shown_text() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
  const QString shown = shown_text();
  // Whole, the label draws itself (a selectable text keeps its selection).
  if (shown == text()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace veltrix::ui
