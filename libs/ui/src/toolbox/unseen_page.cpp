// A page out of sight laid out and painted through QWidget::render, which
// lays out a widget not shown as it would show (its own widgets, and theirs,
// as if in sight) and leaves the layouts it made in place.

#include "veltrix/ui/toolbox/unseen_page.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

namespace veltrix::ui {
namespace {

// Counts the resizes of a page's widgets (the page's too) while it lives.
class ResizesWithin final : public QObject {
 public:
  explicit ResizesWithin(QWidget* page) : page_(page) { QCoreApplication::instance()->installEventFilter(this); }
  ~ResizesWithin() override { QCoreApplication::instance()->removeEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Resize && object->isWidgetType()) {
      auto* widget = static_cast<QWidget*>(object);
      if (widget == page_ || page_->isAncestorOf(widget)) ++count;
    }
    return false;
  }
  int count = 0;

 private:
  QWidget* page_;
};

}  // namespace

bool lay_out_unseen(QWidget* page, const QRect& place) {
  if (!page || page->isVisible()) return true;
  ResizesWithin resizes(page);
  if (page->geometry() != place) page->setGeometry(place);
  // A render lays the whole page out before it paints; a region beside the
  // page paints none of it.
  QImage none(1, 1, QImage::Format_ARGB32_Premultiplied);
  page->render(&none, QPoint(), QRegion(-1, -1, 1, 1));
  return resizes.count == 0;
}

void paint_unseen(QWidget* page, const QRegion& region) {
  if (!page || page->isVisible()) return;
  const QRect bounds = (region & page->rect()).boundingRect();
  if (bounds.isEmpty()) return;
  const qreal ratio = page->devicePixelRatioF();
  QImage image((QSizeF(bounds.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  // The region's top left is drawn at the image's.
  page->render(&image, QPoint(), region & page->rect());
}

}  // namespace veltrix::ui
