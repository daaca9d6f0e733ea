#pragma once
// Empties a layout a report part fills anew on every rendering: its widgets
// are deleted, its nested layouts emptied and deleted.

#include <QtWidgets/QLayout>
#include <QtWidgets/QWidget>

namespace veltrix::ui {

inline void clear_layout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) delete widget;
    if (QLayout* inner = item->layout()) clear_layout(inner);
    delete item;
  }
}

}  // namespace veltrix::ui
