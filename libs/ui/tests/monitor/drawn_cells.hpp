#pragma once
// DrawnCells: the cells a table drew, each paint of each cell, through the
// delegate it wraps (which draws and sizes them as before). Set it as the
// table's delegate; `settle` runs the turns a view takes to lay its items
// out after it is told and to draw them after that.

#include <QtCore/QCoreApplication>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QStyledItemDelegate>
#include <algorithm>
#include <utility>
#include <vector>

namespace veltrix::ui::table_cells_test {

class DrawnCells final : public QStyledItemDelegate {
 public:
  using Cell = std::pair<int, int>;  // row, column
  using Cells = std::vector<Cell>;

  // Wraps `view`'s delegate and takes its place, owned by the view.
  explicit DrawnCells(QAbstractItemView* view) : QStyledItemDelegate(view), cells_(view->itemDelegate()) {
    view->setItemDelegate(this);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return cells_->sizeHint(option, index);
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    drawn_.emplace_back(index.row(), index.column());
    cells_->paint(painter, option, index);
  }
  // The cells drawn since the last call, in order, a cell drawn twice twice.
  Cells take() {
    std::sort(drawn_.begin(), drawn_.end());
    return std::exchange(drawn_, {});
  }

  static void settle() {
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
  }

 private:
  QAbstractItemDelegate* cells_;
  mutable Cells drawn_;
};

}  // namespace veltrix::ui::table_cells_test
