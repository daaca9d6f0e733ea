// KeptLabel: a label's plain text drawn from a layout kept between paints.

#include "veltrix/ui/toolbox/kept_label.hpp"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtGui/QTextLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <algorithm>
#include <cmath>

namespace veltrix::ui {

KeptLabel::KeptLabel(QWidget* parent) : QLabel(parent) {}

KeptLabel::KeptLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

KeptLabel::~KeptLabel() = default;

bool KeptLabel::draws_plain_text() const {
  const QString& shown = text();
  // An empty text may be a picture's label; a selectable or rich text goes
  // through QLabel's document, a buddy's text through its mnemonic.
  if (shown.isEmpty() || buddy()) return false;
  if (textFormat() != Qt::PlainText && (textFormat() != Qt::AutoText || Qt::mightBeRichText(shown))) return false;
  if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) return false;
  // Length variants, a right-to-left text and a decorated font are drawn in
  // ways a plain layout does not repeat.
  if (shown.contains(QChar(0x9c)) || shown.isRightToLeft()) return false;
  const QFont& f = font();
  if (f.underline() || f.strikeOut() || f.overline()) return false;
  const QStyle* painted_by = style();
  if (painted_by->inherits("QStyleSheetStyle")) return false;
  // A disabled text the style etches or dithers is left to the style.
  if (!isEnabled() && (painted_by->styleHint(QStyle::SH_DitherDisabledText) ||
                       painted_by->styleHint(QStyle::SH_EtchDisabledText)))
    return false;
  return true;
}

QRect KeptLabel::text_rect() const {
  QRect rect = contentsRect();
  const int m = margin();
  rect.adjust(m, m, -m, -m);
  const int align = QStyle::visualAlignment(Qt::LeftToRight, alignment());
  int inset = indent();
  if (inset < 0 && frameWidth()) inset = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - m;
  if (inset > 0) {
    if (align & Qt::AlignLeft) rect.setLeft(rect.left() + inset);
    if (align & Qt::AlignRight) rect.setRight(rect.right() - inset);
    if (align & Qt::AlignTop) rect.setTop(rect.top() + inset);
    if (align & Qt::AlignBottom) rect.setBottom(rect.bottom() - inset);
  }
  return rect;
}

void KeptLabel::paintEvent(QPaintEvent* event) {
  if (!draws_plain_text()) {
    drawn_ = Drawn{};
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  const QRectF r(text_rect());
  if (r.isEmpty()) return;
  const bool wraps = wordWrap();
  const int flags = QStyle::visualAlignment(Qt::LeftToRight, alignment()) | Qt::TextExpandTabs |
                    (wraps ? Qt::TextWordWrap : 0);

  // Broken into lines as the painter's own text drawing breaks it: returns
  // as spaces, new lines as line separators, wrapped at the rectangle's width
  // where the label wraps, each line on a whole pixel, none laid out below
  // the one that reaches the rectangle's foot.
  const QString& shown = text();
  const QFont& font = painter.font();
  if (!drawn_.layout || drawn_.text != shown || drawn_.size != r.size().toSize() || drawn_.flags != flags ||
      drawn_.font != font) {
    ++paint_layouts_;
    // A label expands its tabs where its text starts at the left.
    const bool tabs = flags & Qt::AlignLeft;
    bool tabbed = false;
    QString lines = shown;
    for (QChar& c : lines) {
      if (c == u'\r' || (c == u'\t' && !tabs))
        c = u' ';
      else if (c == u'\n')
        c = QChar::LineSeparator;
      else if (c == u'\t')
        tabbed = true;
    }
    auto layout = std::make_unique<QTextLayout>(lines, font);
    QTextOption option;
    if (tabbed) option.setTabStopDistance(qRound(QFontMetricsF(font).horizontalAdvance(QLatin1Char('x')) * 8));
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(flags & Qt::AlignJustify ? Qt::AlignJustify : Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading, width = 0;
    layout->beginLayout();
    for (;;) {
      QTextLine line = layout->createLine();
      if (!line.isValid()) break;
      line.setLineWidth(wraps ? std::max<qreal>(0, r.width()) : 0x01000000);
      height = std::ceil(height + leading);
      line.setPosition(QPointF(0, height));
      height += line.ascent() + line.descent();
      width = std::max(width, line.naturalTextWidth());
      if (height >= r.height()) break;
    }
    layout->endLayout();
    drawn_ = Drawn{shown, font, r.size().toSize(), flags, std::move(layout), width, height};
  }

  // Placed and coloured as the style places and colours an item's text.
  QStyleOption option;
  option.initFrom(this);
  painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
  qreal top = 0, left = 0;
  if (flags & Qt::AlignBottom)
    top = r.height() - drawn_.height;
  else if (flags & Qt::AlignVCenter)
    top = (r.height() - drawn_.height) / 2;
  if (flags & Qt::AlignRight)
    left = r.width() - drawn_.width;
  else if (flags & Qt::AlignHCenter)
    left = (r.width() - drawn_.width) / 2;
  const bool clips = !r.contains(QRectF(r.x() + left, r.y() + top, drawn_.width, drawn_.height));
  if (clips) painter.setClipRect(r, Qt::IntersectClip);
  for (int i = 0; i < drawn_.layout->lineCount(); ++i) {
    const QTextLine line = drawn_.layout->lineAt(i);
    qreal x = 0;
    if (flags & Qt::AlignRight)
      x = r.width() - line.horizontalAdvance();
    else if (flags & Qt::AlignHCenter)
      x = (r.width() - line.horizontalAdvance()) / 2;
    line.draw(&painter, QPointF(r.x() + x, r.y() + top));
  }
}

}  // namespace veltrix::ui
