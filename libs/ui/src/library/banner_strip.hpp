#pragma once
// The strip of a detail-column banner: a widget filled with a colour at a
// low opacity, its row inset 16 left and right and 10 above and below, 12
// between items, the banner's symbol first (hidden from accessibility);
// the caller gives the returned row its text and buttons.

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include "veltrix/ui/toolbox/banner_row.hpp"

namespace veltrix::ui {

BannerRow* banner_strip(QWidget* strip, QColor ground, const QString& symbol, const QColor& symbol_colour);

}  // namespace veltrix::ui
