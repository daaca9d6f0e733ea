#pragma once
// Drawing a style's part in bands a few dozen pixels across, each clipped to
// its band, so that every fill the raster engine makes of it stays on the
// painting thread. The engine hands a fill of 96 spans or more (one span a
// row for a tall fill, one a pixel for a faint line) to the process's shared
// thread pool and waits for it; on a machine whose cores are busy the pool's
// threads get none for milliseconds, and the window's turn waits with them.
// A band yields a few dozen spans at most. Each pixel is drawn just as the
// whole part draws it: the same steps, clipped.
//
//   paint_in_bands(painter, option->rect, Qt::Horizontal, [&] { base->drawControl(...); });

#include <QtCore/QRect>
#include <QtGui/QPainter>
#include <functional>

namespace veltrix::ui {

// How far a band reaches across, in the device's pixels: a band's rows
// yield a span each, and as many more as the region being painted has
// pieces side by side.
inline constexpr int kPaintBand = 32;

// Calls `draw` once for each band of `area` (in `painter`'s coordinates),
// with the painter clipped to it: bands side by side along `along`
// (Qt::Horizontal: columns, for a part whose long lines run across it;
// Qt::Vertical: rows, for a tall fill). An area within one band is drawn
// once, unclipped.
void paint_in_bands(QPainter* painter, const QRect& area, Qt::Orientation along,
                    const std::function<void()>& draw);

}  // namespace veltrix::ui
