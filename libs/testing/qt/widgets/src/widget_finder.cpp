// Finding what a view shows, inside a view test.

#include "veltrix/testing/qt/widget_finder.hpp"

#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>

#include "veltrix/testing/qt/qt_wait.hpp"

namespace veltrix::testing {
namespace {

// The root comes first, so it can match as well as its descendants. A null root means all widgets
// of the application, hidden ones included.
QList<QWidget*> widgets_under(QWidget* root) {
  if (root) {
    auto all = root->findChildren<QWidget*>();
    all.prepend(root);
    return all;
  }
  return QApplication::allWidgets();
}

}  // namespace

QWidget* find_by_text(QWidget* root, const QString& text) {
  for (QWidget* w : widgets_under(root)) {
    const QVariant value = w->property("text");
    // A widget without a text property gives an invalid value, which would otherwise read as an
    // empty string and match an empty `text`.
    if (value.isValid() && value.toString() == text) return w;
  }
  return nullptr;
}

QWidget* find_by_accessible_name(QWidget* root, const QString& name) {
  for (QWidget* w : widgets_under(root))
    if (w->accessibleName() == name) return w;
  return nullptr;
}

QDialog* wait_for_dialog() {
  QDialog* found = nullptr;
  // When time runs out `found` is still null, so the wait's own result is not needed.
  wait_until([&] {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) found = dialog;
    return found != nullptr;
  });
  return found;
}

QColor sample_pixel(QWidget* widget, int x, int y) {
  QImage image = widget->grab().toImage();
  // The grab is in device pixels: at a ratio of 2, the point (10, 5) is read at (20, 10).
  const qreal ratio = image.devicePixelRatio();
  return image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
}

}  // namespace veltrix::testing
