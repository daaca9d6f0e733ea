// EvenColumn: rows alike in size at one pitch, laid out without asking each its sizes.

#include "veltrix/ui/toolbox/even_column.hpp"

#include <QtWidgets/QWidget>
#include <algorithm>
#include <unordered_map>

namespace veltrix::ui {

EvenColumn::EvenColumn(QWidget* parent) : QLayout(parent) {}

// The layout owns its items but not the widgets in them, which belong to their parent widget.
EvenColumn::~EvenColumn() {
  for (QLayoutItem* item : rows_) delete item;
}

// An index out of range goes to the nearest end: with three rows, -1 inserts at the front and 9 at
// the back.
void EvenColumn::insert_widget(int index, QWidget* widget) {
  addChildWidget(widget);
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, count()));
  rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), new QWidgetItemV2(widget));
  invalidate();
}

// Makes the rows match the list given, in its order, keeping the items of widgets already held.
// The same list again returns at once, without a new layout pass.
void EvenColumn::set_rows(const std::vector<QWidget*>& widgets) {
  if (widgets.size() == rows_.size() &&
      std::equal(widgets.begin(), widgets.end(), rows_.begin(),
                 [](const QWidget* widget, const QLayoutItem* item) { return item->widget() == widget; }))
    return;
  std::unordered_map<const QWidget*, QLayoutItem*> held;
  held.reserve(rows_.size());
  for (QLayoutItem* item : rows_) held.emplace(item->widget(), item);
  std::vector<QLayoutItem*> rows;
  rows.reserve(widgets.size());
  for (QWidget* widget : widgets) {
    // Each item used again leaves the map, so what remains at the end is what the new list
    // dropped. From A, B, C to C, A, D: C and A keep their items, D gets a new one and B's is
    // deleted. B's widget itself is neither deleted nor hidden here.
    if (const auto found = held.find(widget); found != held.end()) {
      rows.push_back(found->second);
      held.erase(found);
    } else {
      addChildWidget(widget);
      rows.push_back(new QWidgetItemV2(widget));
    }
  }
  for (const auto& [widget, item] : held) delete item;
  rows_ = std::move(rows);
  invalidate();
}

void EvenColumn::addItem(QLayoutItem* item) {
  rows_.push_back(item);
  invalidate();
}

QLayoutItem* EvenColumn::itemAt(int index) const {
  return index >= 0 && index < count() ? rows_[static_cast<std::size_t>(index)] : nullptr;
}

// The item passes to the caller, who must delete it.
QLayoutItem* EvenColumn::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  QLayoutItem* item = rows_[static_cast<std::size_t>(index)];
  rows_.erase(rows_.begin() + index);
  invalidate();
  return item;
}

// The first row speaks for all, so the cost of sizing does not grow with the number of rows. A row
// of another height would still be given this one.
int EvenColumn::row_height() const { return rows_.empty() ? 0 : rows_.front()->sizeHint().height(); }

// Spacing lies only between rows: three rows of 20 with a spacing of 4 make 68.
int EvenColumn::column_height() const {
  const auto rows = static_cast<int>(rows_.size());
  return rows == 0 ? 0 : rows * row_height() + (rows - 1) * spacing();
}

QSize EvenColumn::sizeHint() const {
  const QMargins margins = contentsMargins();
  const int width = rows_.empty() ? 0 : rows_.front()->sizeHint().width();
  return {width + margins.left() + margins.right(), column_height() + margins.top() + margins.bottom()};
}

// Only the width may shrink; the height asked for is the full column, so rows are not squeezed.
QSize EvenColumn::minimumSize() const {
  const QMargins margins = contentsMargins();
  const int width = rows_.empty() ? 0 : rows_.front()->minimumSize().width();
  return {width + margins.left() + margins.right(), column_height() + margins.top() + margins.bottom()};
}

QSize EvenColumn::maximumSize() const {
  const QMargins margins = contentsMargins();
  return {QLAYOUTSIZE_MAX, column_height() + margins.top() + margins.bottom()};
}

// Places follow from the pitch alone: rows of 20 with a spacing of 4 start 0, 24 and 48 below the
// top. Widgets are set directly, past their items, so each takes the full width and the common
// height.
void EvenColumn::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const QRect inside = contentsRect();
  const int height = row_height(), pitch = height + spacing();
  // Only the rows whose place or size changed are moved.
  int top = inside.top();
  for (QLayoutItem* item : rows_) {
    const QRect wanted(inside.left(), top, inside.width(), height);
    if (QWidget* widget = item->widget()) {
      if (widget->geometry() != wanted) widget->setGeometry(wanted);
    } else {
      item->setGeometry(wanted);
    }
    top += pitch;
  }
}

}  // namespace veltrix::ui
