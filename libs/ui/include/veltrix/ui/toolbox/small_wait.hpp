#pragma once
// The small indeterminate progress indicator of the run sheets: while a
// list is read, a walk call is in flight, or a unit is read again.

#include <QtWidgets/QProgressBar>

namespace veltrix::ui {

inline QProgressBar* small_wait(QWidget* parent) {
  auto* wait = new QProgressBar(parent);
  wait->setRange(0, 0);
  wait->setTextVisible(false);
  wait->setFixedWidth(60);
  wait->setMaximumHeight(12);
  return wait;
}

}  // namespace veltrix::ui
