#pragma once
// The arrow of a part that opens and closes (a disclosure heading, a
// group of a tree): pointing to the line's end while closed, down while
// open, as large as the text beside it rather than the style's few fixed
// pixels (it had stood 8 pixels high beside a 26-pixel heading).
//
//   const qreal side = disclosure_arrow_side(fontMetrics());
//   draw_disclosure_arrow(&painter, QRectF(x, y, side, side), open, isRightToLeft(), colour);

#include <QtGui/QColor>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

namespace veltrix::ui {

// The side of the square an arrow beside a line of `text` is drawn in:
// half the line, as the style's arrow is beside the body at scale 1.
int disclosure_arrow_side(const QFontMetrics& text);

// The arrow filling `box` in `colour`: down when `open`, else toward the
// line's end (left when `right_to_left`).
void draw_disclosure_arrow(QPainter* painter, const QRectF& box, bool open, bool right_to_left, const QColor& colour);

}  // namespace veltrix::ui
