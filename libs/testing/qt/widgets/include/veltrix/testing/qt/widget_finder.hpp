#pragma once
// Finding what a view shows, inside a view test: a widget by object name, by
// its text or by its accessible name; a dialog opened with open(); the colour
// of a pixel in a grab of a widget.

#include <QtGui/QColor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

namespace veltrix::testing {

// The first descendant of `root` (or top-level widget, root null) with the name; null when none.
template <class W = QWidget>
W* find_named(QWidget* root, const QString& object_name);
// The first widget under `root` whose text() (a label, a button) is `text`.
QWidget* find_by_text(QWidget* root, const QString& text);
QWidget* find_by_accessible_name(QWidget* root, const QString& name);
// The visible dialog that open() showed, waited for up to the usual limit; null when none came.
QDialog* wait_for_dialog();
// The colour of the pixel at (x, y) of a grab of `widget`, in its logical pixels.
QColor sample_pixel(QWidget* widget, int x, int y);

template <class W>
W* find_named(QWidget* root, const QString& object_name) {
  if (root) return root->findChild<W*>(object_name);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* w = qobject_cast<W*>(top); w && top->objectName() == object_name) return w;
    if (auto* w = top->findChild<W*>(object_name)) return w;
  }
  return nullptr;
}

}  // namespace veltrix::testing
