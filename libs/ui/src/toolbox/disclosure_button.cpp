// A disclosure heading whose title wraps.

#include "veltrix/ui/toolbox/disclosure_button.hpp"

#include <algorithm>

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include "veltrix/ui/toolbox/disclosure_arrow.hpp"
#include "veltrix/ui/toolbox/focus_ring.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

constexpr int kTitleLines = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;
// Round the arrow and the title, and between them.
constexpr int kDisclosureMargin = 3;
constexpr int kArrowGap = 4;

}  // namespace

DisclosureButton::DisclosureButton(QWidget* parent) : QToolButton(parent) {
  setCheckable(true);
  setAutoRaise(true);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setArrowType(Qt::RightArrow);
  connect(this, &QToolButton::toggled, this,
          [this](bool open) { setArrowType(open ? Qt::DownArrow : Qt::RightArrow); });
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

int DisclosureButton::arrow_side() const {
  // The arrow's room: a line of the title square, the arrow in it as large
  // as the title's text (the style's arrow kept its 8 pixels at any text).
  return fontMetrics().height();
}

QRect DisclosureButton::text_room(int width) const {
  const int left = kDisclosureMargin + arrow_side() + kArrowGap;
  return {left, kDisclosureMargin, std::max(1, width - left - kDisclosureMargin), 1 << 20};
}

QSize DisclosureButton::sizeHint() const {
  const int line = std::max(fontMetrics().height(), arrow_side());
  return {kDisclosureMargin + arrow_side() + kArrowGap + fontMetrics().horizontalAdvance(text()) + kDisclosureMargin + 1, line + 2 * kDisclosureMargin};
}

QSize DisclosureButton::minimumSizeHint() const {
  int longest = 0;
  for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
    longest = std::max(longest, fontMetrics().horizontalAdvance(word));
  const QSize whole = sizeHint();
  return {std::min(whole.width(), kDisclosureMargin + arrow_side() + kArrowGap + longest + kDisclosureMargin + 1), whole.height()};
}

int DisclosureButton::heightForWidth(int width) const {
  const QRect lines = fontMetrics().boundingRect(text_room(width), kTitleLines, text());
  return std::max(sizeHint().height(), lines.height() + 2 * kDisclosureMargin);
}

void DisclosureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  // The toolkit's own raised panel under the pointer, as a tool button has it.
  if (underMouse() && isEnabled()) {
    option.state |= QStyle::State_AutoRaise | QStyle::State_MouseOver | QStyle::State_Raised;
    if (isDown()) option.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
  }
  // The arrow beside the title's first line, in the title's colour.
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  const int room = arrow_side();
  const qreal side = disclosure_arrow_side(fontMetrics());
  const QRectF arrow(kDisclosureMargin + (room - side) / 2.0, kDisclosureMargin + (fontMetrics().height() - side) / 2.0,
                     side, side);
  draw_disclosure_arrow(&painter, arrow, arrowType() == Qt::DownArrow, false, palette().color(group, QPalette::ButtonText));
  painter.setPen(palette().color(group, QPalette::ButtonText));
  painter.drawText(text_room(width()).intersected(rect()), kTitleLines, text());
  // The keyboard's ring, as on every button.
  if (has_keyboard(option)) draw_focus_ring(&painter, rect(), option, text_scale_of(this));
}

}  // namespace veltrix::ui
