#pragma once
// LaidText: a plain text wrapped at a width in one font, laid out once and
// drawn where, and as, QPainter::drawText draws it in a rectangle of that
// width with Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop (its lines a
// whole pixel apart, in the painter's pen, clipped to the rectangle where
// it runs past it). A view repainted at every frame of a read draws the same
// wrapped texts each time: drawText breaks, shapes and lays each out anew.
// Left to right only: a painter of another direction draws with drawText.
//
//   const LaidText laid(text, font, width);
//   laid.draw(painter, QRect(x, y, width, height));

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QTextLayout>

class QPainter;

namespace veltrix::ui {

class LaidText {
 public:
  LaidText(const QString& text, const QFont& font, int width);
  LaidText(const LaidText&) = delete;
  LaidText& operator=(const LaidText&) = delete;

  // As painter->drawText(rect, Qt::TextWordWrap | Qt::AlignLeft |
  // Qt::AlignTop, text) draws it; `rect` as wide as the text was laid out at.
  void draw(QPainter* painter, const QRect& rect) const;
  // The height of its lines, and the widest of them.
  qreal height() const { return height_; }
  qreal widest() const { return widest_; }

 private:
  QString text_;
  QTextLayout layout_;
  qreal height_ = 0;
  qreal widest_ = 0;
};

}  // namespace veltrix::ui
