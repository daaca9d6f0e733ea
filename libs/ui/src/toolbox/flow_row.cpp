// FlowRow: widgets side by side, carried onto further lines.

#include "veltrix/ui/toolbox/flow_row.hpp"

#include <QtWidgets/QWidget>
#include <algorithm>

namespace veltrix::ui {

FlowRow::FlowRow(QWidget* parent, int gap, int line_gap) : QLayout(parent), gap_(gap), line_gap_(line_gap) {
  setContentsMargins(0, 0, 0, 0);
}

FlowRow::~FlowRow() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowRow::add(QWidget* widget, bool fills) {
  addWidget(widget);  // addChildWidget, then addItem
  fills_.back() = fills;
}

void FlowRow::addItem(QLayoutItem* item) {
  items_.push_back(item);
  fills_.push_back(false);
  invalidate();
}

int FlowRow::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* FlowRow::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* FlowRow::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  fills_.erase(fills_.begin() + index);
  invalidate();
  return item;
}

Qt::Orientations FlowRow::expandingDirections() const { return {}; }

bool FlowRow::hasHeightForWidth() const { return true; }

int FlowRow::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false).height; }

int FlowRow::lines_at(int width) const { return arrange(QRect(0, 0, width, 0), false).lines; }

QSize FlowRow::minimumSize() const {
  // As narrow as the widest widget can be; one line high (the height for a
  // width comes from heightForWidth).
  QSize least;
  for (QLayoutItem* item : items_)
    if (!item->isEmpty()) least = least.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return least + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowRow::sizeHint() const {
  // Every shown widget on one line.
  int width = 0, height = 0, shown = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    width += hint.width();
    height = std::max(height, hint.height());
    ++shown;
  }
  if (shown > 1) width += gap_ * (shown - 1);
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowRow::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

FlowRow::Arranged FlowRow::arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  const int left = area.x(), right = area.x() + std::max(area.width(), 0);
  struct Placed {
    QLayoutItem* item;
    bool fills;
    int x, width, height;
  };
  std::vector<Placed> line;
  int top = area.y(), line_height = 0, lines = 0;
  // Sets one finished line: what it leaves free goes to its filling widget
  // (those after it move over), every widget centred on the line.
  const auto finish_line = [&] {
    if (line.empty()) return;
    if (apply) {
      const Placed& last = line.back();
      const int spare = std::max(0, right - (last.x + last.width));
      int shift = 0;
      for (Placed& placed : line) {
        placed.x += shift;
        if (placed.fills && shift == 0) {
          placed.width += spare;
          shift = spare;
        }
        const int height = std::min(placed.height, line_height);
        placed.item->setGeometry(QRect(placed.x, top + (line_height - height) / 2, placed.width, height));
      }
    }
    top += line_height + line_gap_;
    ++lines;
    line.clear();
    line_height = 0;
  };
  int x = left;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    QLayoutItem* item = items_[i];
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    const int width = std::min(std::max(hint.width(), item->minimumSize().width()), right - left);
    if (!line.empty() && x + width > right) {
      finish_line();
      x = left;
    }
    // A widget that wraps (a long heading narrower than its one line) as tall as its lines there.
    const int height = item->hasHeightForWidth() ? std::max(hint.height(), item->heightForWidth(width)) : hint.height();
    line.push_back({item, fills_[i], x, width, height});
    line_height = std::max(line_height, height);
    x += width + gap_;
  }
  finish_line();
  const QMargins m = contentsMargins();
  const int height = lines == 0 ? 0 : top - line_gap_ - area.y();
  return {height + m.top() + m.bottom(), lines};
}

}  // namespace veltrix::ui
