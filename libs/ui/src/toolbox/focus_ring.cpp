// The ring that marks what holds the keyboard.

#include "veltrix/ui/toolbox/focus_ring.hpp"

#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/text_size.hpp"

namespace veltrix::ui {

bool has_keyboard(const QStyleOption& option) { return option.state & QStyle::State_HasFocus; }

// Rounded to whole pixels and never under 2: a ratio of 1.5 gives 3, and 0.8 still gives 2.
int focus_ring_width(double scale) { return std::max(2, static_cast<int>(std::lround(2 * text_ratio(scale)))); }

void draw_focus_ring(QPainter* painter, const QRect& rect, const QStyleOption& option, double scale) {
  const bool on_fill = option.state & QStyle::State_Selected;
  // On a selected item the highlight colour would vanish into the fill.
  const QColor colour = option.palette.color(on_fill ? QPalette::HighlightedText : QPalette::Highlight);
  const int width = focus_ring_width(scale);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(colour, width));
  const qreal half = width / 2.0;
  // A pen draws half its width to either side of the path. A ring of 2 is drawn 2 inside, leaving
  // one pixel free at the edge; a rectangle too small for that gets no ring.
  const QRectF inside = QRectF(rect).adjusted(half + 1, half + 1, -half - 1, -half - 1);
  if (inside.isValid()) painter->drawRoundedRect(inside, 2 + half, 2 + half);
  painter->restore();
}

}  // namespace veltrix::ui
