// BannerRow: a banner's symbol, text and buttons, the buttons under the text where it is narrow.

#include "veltrix/ui/toolbox/banner_row.hpp"

#include <QtGui/QFontMetricsF>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/view_parts.hpp"

namespace veltrix::ui {

BannerRow::BannerRow(QWidget* parent, int gap) : QLayout(parent), gap_(gap) { setContentsMargins(0, 0, 0, 0); }

// The row owns its items, and takeAt(0) empties a slot before its item is deleted. Deleting a
// QWidgetItem leaves its widget alone, while a text given as a layout is itself the item and is
// deleted here.
BannerRow::~BannerRow() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void BannerRow::set_mark(QWidget* mark) {
  addChildWidget(mark);
  mark_ = new QWidgetItem(mark);
  invalidate();
}

// The lead is only borrowed: its text and one-line width help decide where the buttons go.
void BannerRow::set_text(QLayout* text, QLabel* lead) {
  addChildLayout(text);
  text_ = text;
  lead_ = lead;
  invalidate();
}

void BannerRow::set_text(QWidget* text, QLabel* lead) {
  addChildWidget(text);
  text_ = new QWidgetItem(text);
  lead_ = lead;
  invalidate();
}

void BannerRow::add_button(QWidget* button) {
  // The strip's style sheet draws its buttons with no mark of the keyboard.
  show_keyboard_focus(button);
  addChildWidget(button);
  buttons_.push_back(new QWidgetItem(button));
  invalidate();
}

// Items come only through the setters above: they know each item's part.
void BannerRow::addItem(QLayoutItem* item) { buttons_.push_back(item); }

int BannerRow::count() const {
  return (mark_ ? 1 : 0) + (text_ ? 1 : 0) + static_cast<int>(buttons_.size());
}

// Items are numbered mark, text, then buttons, and an unset part takes no number. With both set,
// index 2 drops to 1 past the mark and to 0 past the text, giving the first button.
QLayoutItem* BannerRow::itemAt(int index) const {
  if (mark_ && index-- == 0) return mark_;
  if (text_ && index-- == 0) return text_;
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(index)]
                                                                 : nullptr;
}

QLayoutItem* BannerRow::takeAt(int index) {
  QLayoutItem* item = nullptr;
  if (mark_ && index-- == 0) {
    std::swap(item, mark_);
  } else if (text_ && index-- == 0) {
    // The swap leaves the slot null, so later items move down one index. The lead came with the
    // text and is dropped with it.
    std::swap(item, text_);
    lead_ = nullptr;
  } else if (index >= 0 && index < static_cast<int>(buttons_.size())) {
    item = buttons_[static_cast<std::size_t>(index)];
    buttons_.erase(buttons_.begin() + index);
  }
  if (item) invalidate();
  return item;
}

Qt::Orientations BannerRow::expandingDirections() const { return Qt::Horizontal; }

bool BannerRow::hasHeightForWidth() const { return true; }

int BannerRow::heightForWidth(int width) const { return measured(width).height; }

// Hidden buttons, changed texts and new items all alter the heights kept per width, so both lists
// go. The lead's width stays, as it is checked against its own text, font and margins.
void BannerRow::invalidate() {
  at_width_.clear();
  text_heights_.clear();
  QLayout::invalidate();
}

// Chooses the placement for a width and keeps it with the resulting height, so that measuring and
// placing agree. The reference points into at_width_ and holds only until the next call that adds
// an entry or clears the list.
const BannerRow::AtWidth& BannerRow::measured(int width) const {
  for (const AtWidth& known : at_width_)
    if (known.width == width) return known;
  // Without buttons or lead text there is nothing to weigh, and beside stands. The lead test must
  // come before room_beside, which reads the lead unchecked. Equal heights also go to beside.
  const bool beside = [&] {
    if (shown_buttons().empty() || !lead_ || lead_->text().isEmpty()) return true;
    if (!room_beside(width)) return false;
    const QRect rect(0, 0, width, 0);
    return arrange(rect, false, true) <= arrange(rect, false, false);
  }();
  // A pass tries a few widths; one that tries many keeps the latest.
  if (at_width_.size() >= 8) at_width_.erase(at_width_.begin());
  at_width_.push_back({width, arrange(QRect(0, 0, width, 0), false, beside), beside});
  return at_width_.back();
}

std::vector<QLayoutItem*> BannerRow::shown_buttons() const {
  std::vector<QLayoutItem*> shown;
  // The item of a hidden widget reports itself empty, so a hidden button takes no width, gap or
  // line.
  for (QLayoutItem* item : buttons_)
    if (!item->isEmpty()) shown.push_back(item);
  return shown;
}

int BannerRow::buttons_width() const {
  const std::vector<QLayoutItem*> shown = shown_buttons();
  int width = 0;
  for (QLayoutItem* item : shown) width += item->sizeHint().width();
  // Gaps stand only between buttons: widths 80, 60 and 70 with a gap of 8 make 226.
  if (shown.size() > 1) width += gap_ * static_cast<int>(shown.size() - 1);
  return width;
}

// Wrapped text is costly to measure and arrange asks for the same widths repeatedly, so up to 16
// heights are kept, the oldest dropped first. The counter rises only on a real measurement.
int BannerRow::text_height(int width) const {
  if (!text_ || text_->isEmpty()) return 0;
  for (const auto& [known, height] : text_heights_)
    if (known == width) return height;
  ++text_measures_;
  const int height = text_->hasHeightForWidth() ? text_->heightForWidth(width) : text_->sizeHint().height();
  if (text_heights_.size() >= 16) text_heights_.erase(text_heights_.begin());
  text_heights_.emplace_back(width, height);
  return height;
}

bool BannerRow::room_beside(int width) const {
  const QMargins m = contentsMargins();
  const int mark = mark_ && !mark_->isEmpty() ? mark_->sizeHint().width() + gap_ : 0;
  const int room = width - m.left() - m.right() - mark - gap_ - buttons_width();
  // The text needs its lead on one line or half the inner width, whichever is less. With no
  // margins, a 24 mark, gap 8, buttons of 200 and a lead of 500, a width of 600 leaves 360 against
  // 300 and passes; 400 leaves 160 against 200 and fails.
  return room >= std::min(lead_width(), (width - m.left() - m.right()) / 2);
}

int BannerRow::lead_width() const {
  const QMargins label = lead_->contentsMargins();
  const QMargins around = label + QMargins(lead_->margin(), 0, lead_->margin(), 0);
  const QString& text = lead_->text();
  const QFont& font = lead_->font();
  // A negative width means nothing has been measured yet; otherwise a change of text, font or
  // margins measures anew.
  if (lead_width_.width < 0 || lead_width_.text != text || lead_width_.margins != around || lead_width_.font != font) {
    ++lead_measures_;
    const int line = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
    lead_width_ = {text, font, around, line + around.left() + around.right()};
  }
  return lead_width_.width;
}

// Beside only where that is no taller than under: the row's height then
// never grows with its width, so a scroll bar that comes with the height
// and takes width cannot flip the choice back and forth.
bool BannerRow::buttons_beside(int width) const { return measured(width).beside; }

// Buttons can go under the text one to a line, so the widest single part sets the width, not their
// sum. The height covers only the mark, since the height for a real width comes from
// heightForWidth.
QSize BannerRow::minimumSize() const {
  const QMargins m = contentsMargins();
  int widest = text_ && !text_->isEmpty() ? text_->minimumSize().width() : 0;
  for (QLayoutItem* item : shown_buttons()) widest = std::max(widest, item->minimumSize().width());
  const int mark = mark_ && !mark_->isEmpty() ? mark_->sizeHint().width() + gap_ : 0;
  const int height = mark_ && !mark_->isEmpty() ? mark_->sizeHint().height() : 0;
  return {m.left() + mark + widest + m.right(), m.top() + height + m.bottom()};
}

QSize BannerRow::sizeHint() const {
  const QMargins m = contentsMargins();
  const int mark = mark_ && !mark_->isEmpty() ? mark_->sizeHint().width() + gap_ : 0;
  const int text = text_ && !text_->isEmpty() ? text_->sizeHint().width() : 0;
  const int buttons = shown_buttons().empty() ? 0 : gap_ + buttons_width();
  const int width = m.left() + mark + text + buttons + m.right();
  // The width is that of everything on one line; heightForWidth already includes the margins.
  return {width, heightForWidth(width)};
}

void BannerRow::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const bool beside = buttons_beside(rect.width());
  arrange(rect, true, beside);
}

// One routine both measures and places, so the two can't drift apart: with apply false it moves
// nothing and only returns the height, top and bottom margins included.
int BannerRow::arrange(const QRect& rect, bool apply, bool beside) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  // The right edge is x plus width, one past what QRect::right() gives, and margins wider than the
  // rect leave a width of zero.
  const int left = area.x(), right = area.x() + std::max(area.width(), 0);
  const QMargins m = contentsMargins();
  int x = left;
  int height = 0;
  if (mark_ && !mark_->isEmpty()) {
    const QSize hint = mark_->sizeHint();
    if (apply) mark_->setGeometry(QRect(QPoint(x, area.y()), hint));
    x += hint.width() + gap_;
    height = hint.height();
  }
  const std::vector<QLayoutItem*> buttons = shown_buttons();
  const int text_right = beside && !buttons.empty() ? right - buttons_width() - gap_ : right;
  const int text_width = std::max(0, text_right - x);
  const int text_tall = text_height(text_width);
  if (text_ && !text_->isEmpty() && apply) text_->setGeometry(QRect(x, area.y(), text_width, text_tall));
  height = std::max(height, text_tall);
  if (buttons.empty()) return height + m.top() + m.bottom();

  if (beside) {
    int tallest = 0;
    for (QLayoutItem* item : buttons) tallest = std::max(tallest, item->sizeHint().height());
    const int line = std::max(height, tallest);
    if (apply) {
      // The buttons end at the right edge in the order they were added. Unless aligned to the top,
      // each is centred on the line: a 24 high button on a line of 40 sits 8 down.
      int at = right - buttons_width();
      for (QLayoutItem* item : buttons) {
        const QSize hint = item->sizeHint();
        const int y = beside_alignment_ & Qt::AlignTop ? area.y() : area.y() + (line - hint.height()) / 2;
        item->setGeometry(QRect(QPoint(at, y), hint));
        at += hint.width() + gap_;
      }
    }
    return line + m.top() + m.bottom();
  }

  // Under the text, from where the text starts, onto further lines as needed.
  int top = area.y() + height + gap_ / 2;
  int at = x, line_height = 0;
  for (QLayoutItem* item : buttons) {
    const QSize hint = item->sizeHint();
    // The first button of a line stays there even when too wide, or an empty line would come
    // before it. From x 32 to right 300 with gap 8, widths 120 and 100 fit, and a third of 90
    // would end at 358, so it wraps.
    if (at > x && at + hint.width() > right) {
      top += line_height + gap_ / 2;
      at = x;
      line_height = 0;
    }
    if (apply) item->setGeometry(QRect(QPoint(at, top), hint));
    at += hint.width() + gap_;
    line_height = std::max(line_height, hint.height());
  }
  // The running top is in the parent's coordinates, so the area's y is taken off to leave a
  // height.
  return top + line_height - area.y() + m.top() + m.bottom();
}

}  // namespace veltrix::ui
