#pragma once
// The cells the monitor's tables share: a severity dot (a cell whose
// SeverityCellRole holds a severity) and a sparkline (a cell whose
// SparklineCellRole holds SparklineInputs), drawn by MonitorCellDelegate;
// every other cell is drawn as usual. Secondary text comes from a cell's
// foreground role.

#include <QtWidgets/QStyledItemDelegate>

#include "veltrix/ui/monitor/sensor_sparkline.hpp"

Q_DECLARE_METATYPE(veltrix::ui::SparklineInputs)

class QTableView;

namespace veltrix::ui {

enum MonitorCellRole { SeverityCellRole = Qt::UserRole + 40, SparklineCellRole };

class MonitorCellDelegate final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

// A read-only table without sorting or selection, with the cell delegate,
// of the height fit_monitor_table_height gives it, kept as its columns come
// to need the sideways scroll bar or no longer need it.
void make_monitor_table(QTableView* table);
// Every row in view, none scrolled inside the table: 26 per row plus 32 at
// actual size, rows as tall as the body text needs at a larger one, and the
// sideways scroll bar's height below them while the columns are wider than
// the table (call it again when the rows or the text size change).
void fit_monitor_table_height(QTableView* table);

}  // namespace veltrix::ui
