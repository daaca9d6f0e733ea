#include "veltrix/ui/toolbox/body_scroll.hpp"

#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLayout>
#include <algorithm>

namespace veltrix::ui {

BodyScroll::BodyScroll(const QString& name, QWidget* parent) : QScrollArea(parent) {
  setObjectName(name);
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The keyboard goes to the window's controls, never to the frame round them.
  setFocusPolicy(Qt::NoFocus);
  viewport()->setAutoFillBackground(false);
}

void BodyScroll::hold(QWidget* content) {
  setWidget(content);
  content->installEventFilter(this);
}

bool BodyScroll::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget() && event->type() == QEvent::LayoutRequest) {
    updateGeometry();
    settle_bar();
  }
  return QScrollArea::eventFilter(watched, event);
}

void BodyScroll::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  settle_bar();
}

// Qt works out whether wrapped content needs the vertical bar at the width
// the viewport has: with the bar once shown (the content taller a moment, the
// window not grown to it yet), the content wraps beside it to a line more
// than the room and keeps it, though at the whole width it fits. A window
// fitted to its content at its whole width then stood a line short, its last
// line scrolled under the edge. Here the whole width decides: content that
// fits there keeps the bar off; taller content has it as needed.
void BodyScroll::settle_bar() {
  const QWidget* content = widget();
  const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
  const bool ours = policy == Qt::ScrollBarAsNeeded || (policy == Qt::ScrollBarAlwaysOff && bar_kept_off_);
  if (!content || !ours) return;
  const bool wraps = content->layout() ? content->layout()->hasHeightForWidth()
                                       : content->sizePolicy().hasHeightForWidth();
  bool fits = false;
  if (wraps && widgetResizable() && horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
    const QSize room = maximumViewportSize();
    const QSize least = content->minimumSizeHint().expandedTo(content->minimumSize());
    fits = least.width() <= room.width() &&
           std::max(least.height(), content->heightForWidth(room.width())) <= room.height();
  }
  bar_kept_off_ = fits;
  const Qt::ScrollBarPolicy wanted = fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
  if (wanted != policy) setVerticalScrollBarPolicy(wanted);
}

}  // namespace veltrix::ui
