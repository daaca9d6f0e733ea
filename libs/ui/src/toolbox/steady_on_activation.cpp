#include "veltrix/ui/toolbox/steady_on_activation.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QFocusEvent>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>

namespace veltrix::ui {
namespace {

// Stands before the view's own handling of its viewport's events (a filter
// installed later is asked first): an activation change the palette does
// not show goes on only to the viewport's children, as the viewport would
// have sent it.
class SteadyOnActivation final : public QObject {
 public:
  explicit SteadyOnActivation(QAbstractScrollArea* view) : QObject(view->viewport()), view_(view) {
    setObjectName(QStringLiteral("steadyOnActivation"));
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::WindowActivate && event->type() != QEvent::WindowDeactivate) return false;
    // The cells are drawn in the view's colours, the background in the viewport's.
    auto* viewport = static_cast<QWidget*>(watched);
    for (const QWidget* drawn : {static_cast<const QWidget*>(viewport), static_cast<const QWidget*>(view_)})
      if (!drawn->palette().isEqual(QPalette::Active, QPalette::Inactive)) return false;
    for (QWidget* child : viewport->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (child->isVisible() && !child->isWindow()) QCoreApplication::sendEvent(child, event);
    return true;
  }

 private:
  QAbstractScrollArea* view_;
};

// Stands before the view's own handling of its focus: the focus leaving or
// coming back as the window loses or regains activation, in a palette that
// draws both alike, changes only the current cell's focus mark, drawn again
// alone; the view would draw itself whole (frame, viewport and scroll bars).
class SteadyFocus final : public QObject {
 public:
  explicit SteadyFocus(QAbstractItemView* view) : QObject(view), view_(view) {
    setObjectName(QStringLiteral("steadyFocus"));
  }

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
    if (static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) return false;
    for (const QWidget* drawn : {static_cast<const QWidget*>(view_->viewport()), static_cast<const QWidget*>(view_)})
      if (!drawn->palette().isEqual(QPalette::Active, QPalette::Inactive)) return false;
    const QModelIndex current = view_->currentIndex();
    if (current.isValid()) view_->viewport()->update(view_->visualRect(current));
    return true;
  }

 private:
  QAbstractItemView* view_;
};

void keep_viewport(QAbstractScrollArea* view) {
  if (!view || view->viewport()->findChild<QObject*>(QStringLiteral("steadyOnActivation"), Qt::FindDirectChildrenOnly))
    return;
  view->viewport()->installEventFilter(new SteadyOnActivation(view));
}

}  // namespace

void keep_through_activation(QAbstractItemView* view) {
  keep_viewport(view);
  if (view && !view->findChild<QObject*>(QStringLiteral("steadyFocus"), Qt::FindDirectChildrenOnly))
    view->installEventFilter(new SteadyFocus(view));
  if (auto* table = qobject_cast<QTableView*>(view)) {
    keep_viewport(table->horizontalHeader());
    keep_viewport(table->verticalHeader());
  } else if (auto* tree = qobject_cast<QTreeView*>(view)) {
    keep_viewport(tree->header());
  }
}

void keep_through_activation(QGraphicsView* view) { keep_viewport(view); }

}  // namespace veltrix::ui
