// A check box and a radio button whose text wraps.

#include "veltrix/ui/toolbox/wrapped_choice.hpp"

#include <algorithm>
#include <type_traits>

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

namespace veltrix::ui {
namespace {

// Measures and paints a check box or radio button as an indicator with wrapped text beside it. The
// constructor lets layouts ask for a height by width; heightForWidth() wraps the text in
// text_room(), and paintEvent() draws it in that same room cut to the widget. Both must use these
// flags, or the lines drawn would differ from the lines the height was reckoned for.
constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic;

template <class Button>
constexpr bool kCheck = std::is_same_v<Button, QCheckBox>;

// Describes the button through its public getters, so that the style draws its present state.
template <class Button>
QStyleOptionButton option_of(const WrappedChoice<Button>& button) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.state |= button.isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  if constexpr (kCheck<Button>) {
    const Qt::CheckState state = button.checkState();
    // A partly checked box is neither on nor off and has a state of its own.
    option.state |= state == Qt::Checked ? QStyle::State_On
                    : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                    : QStyle::State_Off;
  } else {
    option.state |= button.isChecked() ? QStyle::State_On : QStyle::State_Off;
  }
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  return option;
}

}  // namespace

template <class Button>
WrappedChoice<Button>::WrappedChoice(const QString& text, QWidget* parent) : Button(text, parent) {
  // Narrower than its one line where it must be (a check box never is), and
  // as tall as its lines at its width (a check box's fixed height is one line's).
  QSizePolicy policy = this->sizePolicy();
  policy.setHorizontalPolicy(QSizePolicy::Preferred);
  policy.setVerticalPolicy(QSizePolicy::Preferred);
  // Without this flag layouts would not ask heightForWidth(), and further lines would be cut off.
  policy.setHeightForWidth(true);
  this->setSizePolicy(policy);
}

// Where the text starts: an indicator 16 wide with a spacing of 6 gives 22.
template <class Button>
int WrappedChoice<Button>::text_offset() const {
  const QStyle::PixelMetric width = kCheck<Button> ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth;
  const QStyle::PixelMetric spacing = kCheck<Button> ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing;
  return this->style()->pixelMetric(width, nullptr, this) + this->style()->pixelMetric(spacing, nullptr, this);
}

template <class Button>
int WrappedChoice<Button>::indicator_height() const {
  const QStyle::PixelMetric height =
      kCheck<Button> ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight;
  return this->style()->pixelMetric(height, nullptr, this);
}

template <class Button>
QRect WrappedChoice<Button>::text_room(int width) const {
  const int offset = text_offset();
  // With an offset of 22, a width of 100 leaves 78 for text; a width of 10 leaves 1, not a
  // negative room. The great height lets the text take as many lines as it needs.
  return {offset, 0, std::max(1, width - offset), 1 << 20};
}

template <class Button>
QSize WrappedChoice<Button>::minimumSizeHint() const {
  // Wrapping breaks between words, so the longest word sets the least width.
  int longest = 0;
  for (const QString& word : this->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
    longest = std::max(longest, this->fontMetrics().horizontalAdvance(word));
  return {text_offset() + longest + 2, std::max(indicator_height(), this->fontMetrics().height())};
}

template <class Button>
int WrappedChoice<Button>::heightForWidth(int width) const {
  // Text 140 wide in a room of 78 takes two lines: at 16 each the height is 32 + 2 = 34, used when
  // the other two are smaller.
  const QRect lines = this->fontMetrics().boundingRect(text_room(width), kFlags, this->text());
  // The desktop's own one-line height (with its focus frame) at the least.
  return std::max({Button::sizeHint().height(), lines.height() + 2, indicator_height()});
}

template <class Button>
void WrappedChoice<Button>::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton option = option_of(*this);
  // The indicator beside the first line, where the desktop puts it.
  const int line = this->fontMetrics().height();
  QStyleOptionButton mark = option;
  const int mark_width = this->style()->pixelMetric(
      kCheck<Button> ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, this);
  // Centred on the first line, one lower: a line of 20 and an indicator of 13 give a top of 4. An
  // indicator taller than the line starts no higher than 0.
  mark.rect = QRect(0, std::max(0, (line - indicator_height()) / 2 + 1), mark_width, indicator_height());
  this->style()->drawPrimitive(kCheck<Button> ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton,
                               &mark, &painter, this);
  // The measuring room is far taller than the widget, so it is cut to the widget before drawing.
  const QRect room = text_room(this->width()).intersected(this->rect());
  const QRect drawn = this->fontMetrics().boundingRect(room, kFlags, this->text());
  const QPalette::ColorGroup group = this->isEnabled() ? QPalette::Active : QPalette::Disabled;
  painter.setPen(this->palette().color(group, QPalette::WindowText));
  painter.drawText(room, kFlags, this->text());
  if (this->hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // The focus frame goes round the text as wrapped, not round the whole widget.
    focus.rect = drawn.adjusted(-1, 0, 1, 0);
    this->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

// Takes a press anywhere in the widget, lower lines and empty room included, in place of the
// style's own click area.
template <class Button>
bool WrappedChoice<Button>::hitButton(const QPoint& at) const {
  return this->rect().contains(at);
}

// The member templates are defined in this source file, so a button type must be instantiated here
// to link; kCheck treats any type but QCheckBox as a radio button.
template class WrappedChoice<QCheckBox>;
template class WrappedChoice<QRadioButton>;

}  // namespace veltrix::ui
