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

// A read-only table without sorting or selection, with the cell delegate and
// a fixed height of 26 per row plus 32.
void make_monitor_table(QTableView* table);

}  // namespace veltrix::ui
