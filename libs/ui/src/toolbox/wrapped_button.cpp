// A push button whose text wraps.

#include "veltrix/ui/toolbox/wrapped_button.hpp"

#include <algorithm>

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

#include "veltrix/ui/toolbox/focus_ring.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

constexpr int kButtonLines = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

}  // namespace

WrappedButton::WrappedButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  // Narrower than its one line where it must be, and as tall as its lines at its width.
  QSizePolicy policy = sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Preferred);
  policy.setVerticalPolicy(QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
}

QSize WrappedButton::frame_room() const {
  const QSize line = fontMetrics().size(Qt::TextShowMnemonic, text());
  const QSize whole = QPushButton::sizeHint();
  return {std::max(0, whole.width() - line.width()), std::max(0, whole.height() - line.height())};
}

QRect WrappedButton::text_room(int width) const {
  const QSize frame = frame_room();
  return {0, 0, std::max(1, width - frame.width()), 1 << 20};
}

QSize WrappedButton::minimumSizeHint() const {
  int longest = 0;
  for (const QString& word : text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
    longest = std::max(longest, fontMetrics().horizontalAdvance(word));
  const QSize frame = frame_room();
  return {std::min(QPushButton::sizeHint().width(), longest + frame.width() + 2), QPushButton::sizeHint().height()};
}

int WrappedButton::lines_at(int width) const {
  const QRect lines = fontMetrics().boundingRect(text_room(width), kButtonLines, text());
  return std::max(1, (lines.height() + fontMetrics().leading()) / std::max(1, fontMetrics().lineSpacing()));
}

int WrappedButton::heightForWidth(int width) const {
  const QRect lines = fontMetrics().boundingRect(text_room(width), kButtonLines, text());
  // The style's own one-line height at the least.
  return std::max(QPushButton::sizeHint().height(), lines.height() + frame_room().height());
}

void WrappedButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString words = option.text;
  // The frame as the style draws it, the text laid in it in lines.
  option.text.clear();
  style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
  const QSize frame = frame_room();
  const QRect room = rect().adjusted(frame.width() / 2, frame.height() / 2, -(frame.width() - frame.width() / 2),
                                     -(frame.height() - frame.height() / 2));
  const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(palette().color(group, QPalette::ButtonText));
  painter.drawText(room, kButtonLines, words);
  // The keyboard's ring, as on every button.
  if (has_keyboard(option)) draw_focus_ring(&painter, rect(), option, text_scale_of(this));
}

}  // namespace veltrix::ui
