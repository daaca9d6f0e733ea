#include "veltrix/ui/toolbox/body_scroll.hpp"

#include <QtCore/QEvent>
#include <QtWidgets/QFrame>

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
  if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
  return QScrollArea::eventFilter(watched, event);
}

}  // namespace veltrix::ui
