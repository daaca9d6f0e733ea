// ElidedLabel: one line (or a few), an ellipsis where it does not fit.

#include "veltrix/ui/toolbox/elided_label.hpp"

#include <algorithm>

#include <QtCore/QEvent>
#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QToolTip>

namespace veltrix::ui {

// Anything under 1 counts as 1. The kept answers were laid out for the old number of lines, so
// they are dropped before the layout and the painting ask again. Height depends on width only when
// the text may wrap, so a label of one line does not ask for height-for-width.
void ElidedLabel::set_lines(int lines) {
  lines_ = std::max(1, lines);
  forget();
  QSizePolicy policy = sizePolicy();
  policy.setHeightForWidth(lines_ > 1);
  setSizePolicy(policy);
  updateGeometry();
  update();
}

// The narrowest width is that of one ellipsis and the margins, not of the text, so a layout can
// shrink the label and have its text cut.
QSize ElidedLabel::minimumSizeHint() const {
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right(),
          QLabel::minimumSizeHint().height()};
}

void ElidedLabel::forget() const {
  answers_.fill(Answer{});
  next_ = 0;
}

// Sizing, painting and the tooltip all come through here, often with different widths, so the last
// few widths are kept with their lines. A new text is noticed by comparing it on each call, which
// drops every answer made for the old one.
QStringList ElidedLabel::lines_at(int width, bool* cut) const {
  if (text() != text_) {
    text_ = text();
    forget();
  }
  for (const Answer& answer : answers_)
    if (answer.width == width) {
      if (cut) *cut = answer.cut;
      return answer.lines;
    }
  ++layouts_;
  // The slots are filled in turn and the oldest answer is overwritten, so the store never grows
  // past kWidths.
  Answer& answer = answers_[static_cast<std::size_t>(next_)];
  next_ = (next_ + 1) % kWidths;
  answer.width = width;
  answer.lines = lay_out(width, &answer.cut);
  if (cut) *cut = answer.cut;
  return answer.lines;
}

// These changes alter how the same text measures, which the comparison in lines_at() cannot
// notice. The answers go before QLabel handles the change, so nothing is measured from stale
// lines.
void ElidedLabel::changeEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
      forget();
      break;
    default:
      break;
  }
  QLabel::changeEvent(event);
}

QStringList ElidedLabel::lay_out(int width, bool* cut) const {
  const QString whole = text();
  if (cut) *cut = false;
  const auto elided = [&](const QString& rest) {
    QString shown = fontMetrics().elidedText(rest, Qt::ElideRight, width);
    if (cut) *cut = shown != rest;
    return shown;
  };
  // Without a positive width there is nothing to wrap into, so the text is treated as a single
  // line.
  if (lines_ <= 1 || width <= 0) return {elided(whole)};
  QTextLayout layout(whole, font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QStringList lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    // With three lines allowed, two are taken as wrapped and the third starts where the second
    // ended and runs to the end of the text. A text that ends sooner leaves the loop with fewer
    // lines and is not cut.
    if (lines.size() == lines_ - 1) {
      // The last line allowed holds the rest, cut where it must be.
      lines << elided(whole.mid(line.textStart()).trimmed());
      break;
    }
    lines << whole.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

// At least one line is counted. Three lines at a spacing of 16 with margins of 2 above and below
// give 52.
int ElidedLabel::heightForWidth(int width) const {
  const QMargins m = contentsMargins();
  const int count = static_cast<int>(lines_at(width - m.left() - m.right()).size());
  return std::max(1, count) * fontMetrics().lineSpacing() + m.top() + m.bottom();
}

bool ElidedLabel::cut() const {
  bool cut = false;
  lines_at(contentsRect().width(), &cut);
  return cut;
}

QString ElidedLabel::shown_text() const { return lines_at(contentsRect().width()).join(QLatin1Char('\n')); }

void ElidedLabel::paintEvent(QPaintEvent* event) {
  const QStringList lines = lines_at(contentsRect().width());
  // Whole on one line, the label draws itself (a selectable text keeps its selection).
  if (lines.size() == 1 && lines.front() == text()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  const QRect room = contentsRect();
  const int step = fontMetrics().lineSpacing();
  // A single cut line is centred: in a room 30 high with a step of 16 it starts 7 below the top.
  // Several lines start at the top.
  const int top = lines.size() == 1 ? room.top() + (room.height() - step) / 2 : room.top();
  for (int i = 0; i < lines.size(); ++i)
    painter.drawText(QRect(room.left(), top + i * step, room.width(), step), Qt::AlignLeft | Qt::AlignVCenter,
                     lines[i]);
}

bool ElidedLabel::event(QEvent* event) {
  // Cut, and given no tooltip of its own: the whole text is its tooltip.
  if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && cut()) {
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    // Taken here, so the event does not go on to a parent that may have a tooltip of its own.
    return true;
  }
  return QLabel::event(event);
}

}  // namespace veltrix::ui
