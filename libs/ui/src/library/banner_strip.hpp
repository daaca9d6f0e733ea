#pragma once
// The strip of a detail-column banner: a widget filled with a colour at a
// low opacity, its row inset 16 left and right and 10 above and below, 12
// between items, the banner's symbol first (hidden from accessibility);
// the caller adds the rest to the returned row.

#include <QtGui/QColor>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QWidget>

namespace veltrix::ui {

QHBoxLayout* banner_strip(QWidget* strip, QColor ground, const QString& symbol, const QColor& symbol_colour);

}  // namespace veltrix::ui
