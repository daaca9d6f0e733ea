#include "veltrix/ui/toolbox/rows_let_go.hpp"

#include <QtCore/QSignalBlocker>
#include <QtGui/QStandardItemModel>

namespace veltrix::ui {

RowsLetGo::RowsLetGo() {
  turn_.setSingleShot(true);
  turn_.setInterval(0);
  QObject::connect(&turn_, &QTimer::timeout, [this] { free_one_batch(); });
}

void RowsLetGo::take_all(QStandardItemModel& model, QStandardItem& parent) {
  const int rows = parent.rowCount();
  const int columns = parent.columnCount();
  if (rows == 0) return;
  // A row holding rows of its own goes as any removed row does: taken out
  // quietly, its rows would go with no word to the views and the selection
  // (the current row among them left without being told).
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      if (const QStandardItem* item = parent.child(row, column); item && item->hasChildren()) {
        parent.removeRows(0, rows);
        return;
      }
  std::vector<std::unique_ptr<QStandardItem>> taken;
  taken.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  {
    // Each item taken alone is told as changed; the views hear them go
    // together below, where the emptied places are removed.
    const QSignalBlocker quiet(&model);
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column)
        if (QStandardItem* item = parent.takeChild(row, column)) taken.emplace_back(item);
  }
  parent.removeRows(0, rows);
  keep(std::move(taken));
}

void RowsLetGo::hold(std::shared_ptr<void> batch) {
  held_.push_back(std::move(batch));
  if (!turn_.isActive()) turn_.start();
}

void RowsLetGo::free_one_batch() {
  if (held_.empty()) return;
  held_.pop_front();
  if (!held_.empty()) turn_.start();
}

}  // namespace veltrix::ui
