// The arrow of a part that opens and closes, drawn as large as its text.

#include "veltrix/ui/toolbox/disclosure_arrow.hpp"

#include <algorithm>
#include <cmath>

#include <QtGui/QPainterPath>

namespace veltrix::ui {

// Gives the arrow's side from the text's height and paints the arrow as a filled triangle in a box
// the caller has placed.
int disclosure_arrow_side(const QFontMetrics& text) {
  // Half the height, rounded, and at least 6: a height of 17 gives 9, one of 10 gives 6.
  return std::max(6, static_cast<int>(std::lround(text.height() / 2.0)));
}

void draw_disclosure_arrow(QPainter* painter, const QRectF& box, bool open, bool right_to_left, const QColor& colour) {
  QPainterPath arrow;
  // Open is tested first, so the reading direction turns only a closed arrow.
  if (open) {
    arrow.moveTo(box.left(), box.top() + box.height() * 0.25);
    arrow.lineTo(box.right(), box.top() + box.height() * 0.25);
    arrow.lineTo(box.center().x(), box.top() + box.height() * 0.75);
  } else if (right_to_left) {
    arrow.moveTo(box.left() + box.width() * 0.75, box.top());
    arrow.lineTo(box.left() + box.width() * 0.75, box.bottom());
    arrow.lineTo(box.left() + box.width() * 0.25, box.center().y());
  } else {
    arrow.moveTo(box.left() + box.width() * 0.25, box.top());
    arrow.lineTo(box.left() + box.width() * 0.25, box.bottom());
    arrow.lineTo(box.left() + box.width() * 0.75, box.center().y());
  }
  arrow.closeSubpath();
  // Saved and restored because callers go on painting with the same painter.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setBrush(colour);
  painter->drawPath(arrow);
  painter->restore();
}

}  // namespace veltrix::ui
