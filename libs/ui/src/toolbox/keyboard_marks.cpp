// The keyboard's mark on the controls that draw none.

#include "veltrix/ui/toolbox/keyboard_marks.hpp"

#include <QtCore/QEvent>
#include <QtGui/QFocusEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTextEdit>
#include <vector>

#include "veltrix/ui/toolbox/focus_ring.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

// A see-through widget over the control that holds the keyboard, a ring's
// width round it, drawing the ring. It sits in the nearest of the control's
// parents that has that room round it (a row of a label and its link has
// none), never outside the content of a box that scrolls, so it moves
// with what scrolls; where even that has no room the ring is drawn just
// inside the control's edge.
class KeyboardRing final : public QWidget {
 public:
  explicit KeyboardRing(QWidget* target) : QWidget(target->parentWidget()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("keyboardRing"));
    follow(target);
  }

  QWidget* target() const { return target_; }

  void follow(QWidget* target) {
    for (const QPointer<QWidget>& was : watched_)
      if (was) was->removeEventFilter(this);
    watched_.clear();
    target_ = target;
    if (!target_ || !target_->parentWidget()) {
      hide();
      return;
    }
    QWidget* host = host_of(target_);
    if (parentWidget() != host) setParent(host);
    for (QWidget* at = target_; at && at != host; at = at->parentWidget()) {
      at->installEventFilter(this);
      watched_.push_back(at);
    }
    place();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ZOrderChange:
        place();
        break;
      case QEvent::ParentChange:
        if (watched == target_) QMetaObject::invokeMethod(this, [this] { follow(target_); }, Qt::QueuedConnection);
        break;
      default:
        break;
    }
    return false;
  }

  void paintEvent(QPaintEvent*) override {
    if (!target_) return;
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(target_);
    option.state &= ~QStyle::State_Selected;
    draw_focus_ring(&painter, rect(), option, text_scale_of(target_));
  }

 private:
  int around() const { return focus_ring_width(text_scale_of(target_)) + 1; }

  QRect wanted_in(const QWidget* host) const {
    const int by = around();
    return QRect(target_->mapTo(host, QPoint(0, 0)), target_->size()).adjusted(-by, -by, by, by);
  }

  QWidget* host_of(QWidget* target) const {
    QWidget* host = target->parentWidget();
    while (!host->isWindow() && !host->rect().contains(wanted_in(host))) {
      QWidget* up = host->parentWidget();
      const auto* area = up ? qobject_cast<const QAbstractScrollArea*>(up->parentWidget()) : nullptr;
      if (!up || (area && area->viewport() == up)) break;
      host = up;
    }
    return host;
  }

  void place() {
    if (!target_ || !parentWidget() || !target_->isVisible()) {
      hide();
      return;
    }
    setGeometry(wanted_in(parentWidget()) & parentWidget()->rect());
    show();
    raise();
    update();
  }

  QPointer<QWidget> target_;
  std::vector<QPointer<QWidget>> watched_;
};

KeyboardMarks::KeyboardMarks(QObject* parent) : QObject(parent) {}

KeyboardMarks::~KeyboardMarks() { delete ring_.data(); }

bool KeyboardMarks::draws_no_mark(const QWidget* widget) {
  // A table one only reads (nothing to choose in it) marks no row of its own.
  if (const auto* view = qobject_cast<const QAbstractItemView*>(widget))
    return !view->model() || view->model()->rowCount(view->rootIndex()) == 0 ||
           view->selectionMode() == QAbstractItemView::NoSelection;
  if (qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)) return false;
  return qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QLabel*>(widget);
}

bool KeyboardMarks::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::FocusOut && ring_ && ring_->target() == widget) {
    ring_->follow(nullptr);
    return false;
  }
  if (event->type() != QEvent::FocusIn || widget->window() == widget) return false;
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
  if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason) return false;
  if (!draws_no_mark(widget) || !widget->parentWidget()) return false;
  if (!ring_)
    ring_ = new KeyboardRing(widget);
  else
    ring_->follow(widget);
  return false;
}

}  // namespace veltrix::ui
