#pragma once
// ChangedCells: what a table model told its views had changed since it was
// last asked, each `dataChanged` as its top-left and bottom-right cells.

#include <QtCore/QAbstractItemModel>
#include <QtTest/QSignalSpy>
#include <utility>
#include <vector>

namespace veltrix::ui::table_cells_test {

class ChangedCells {
 public:
  using Cell = std::pair<int, int>;     // row, column
  using Range = std::pair<Cell, Cell>;  // top left, bottom right

  explicit ChangedCells(const QAbstractItemModel* table) : spy_(table, &QAbstractItemModel::dataChanged) {}

  // The ranges told since the last call, in the order they came.
  std::vector<Range> take() {
    std::vector<Range> told;
    for (const auto& args : spy_) {
      const auto from = args[0].value<QModelIndex>();
      const auto to = args[1].value<QModelIndex>();
      told.push_back({{from.row(), from.column()}, {to.row(), to.column()}});
    }
    spy_.clear();
    return told;
  }

 private:
  QSignalSpy spy_;
};

}  // namespace veltrix::ui::table_cells_test
