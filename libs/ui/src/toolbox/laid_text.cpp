// LaidText: a wrapped text laid out once, drawn as the painter's drawText draws it.

#include "veltrix/ui/toolbox/laid_text.hpp"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextOption>
#include <algorithm>
#include <cmath>

namespace veltrix::ui {

LaidText::LaidText(const QString& text, const QFont& font, int width)
    : text_(QString(text).replace(QLatin1Char('\n'), QChar::LineSeparator)), layout_(text_, font) {
  // The painter's own layout of a wrapped text: its lines broken at words,
  // each put a whole pixel below the one before (the font's leading between).
  QTextOption option;
  option.setWrapMode(QTextOption::WordWrap);
  option.setTextDirection(Qt::LeftToRight);
  option.setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char('x')) * 8);
  layout_.setTextOption(option);
  layout_.setCacheEnabled(true);
  const qreal leading = QFontMetricsF(font).leading();
  qreal height = -leading;
  layout_.beginLayout();
  for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
    line.setLineWidth(std::max(0, width));
    height += leading;
    height = std::ceil(height);
    line.setPosition(QPointF(0, height));
    height += line.ascent() + line.descent();
    widest_ = std::max(widest_, line.naturalTextWidth());
  }
  layout_.endLayout();
  height_ = std::max<qreal>(0, height);
}

void LaidText::draw(QPainter* painter, const QRect& rect) const {
  // The painter clips a text that runs past its rectangle, and only such a one.
  const bool clipped = height_ > rect.height() || widest_ > rect.width();
  if (clipped) {
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
  }
  for (int at = 0; at < layout_.lineCount(); ++at) layout_.lineAt(at).draw(painter, QPointF(rect.topLeft()));
  if (clipped) painter->restore();
}

}  // namespace veltrix::ui
