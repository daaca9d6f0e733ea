#pragma once
// The cells the monitor's tables share: a severity dot (a cell whose
// SeverityCellRole holds a severity) and a sparkline (a cell whose
// SparklineCellRole holds SparklineInputs), drawn by MonitorCellDelegate;
// every other cell is drawn from its kept line (KeptTextDelegate), and so is
// the text beside a sparkline, kept by its font and width. Secondary
// text comes from a cell's foreground role. A line's tables are painted
// again each round, and a sheet opened at the end shows the names and
// numbers its tables showed.

#include "veltrix/ui/monitor/sensor_sparkline.hpp"
#include "veltrix/ui/toolbox/kept_text_delegate.hpp"

Q_DECLARE_METATYPE(veltrix::ui::SparklineInputs)

class QTableView;

namespace veltrix::ui {

enum MonitorCellRole { SeverityCellRole = Qt::UserRole + 40, SparklineCellRole };

class MonitorCellDelegate final : public KeptTextDelegate {
  Q_OBJECT

 public:
  using KeptTextDelegate::KeptTextDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // A text cell cut to its column that has no tooltip of its own shows its
  // whole text as its tooltip.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  // The whole text of the cell `index` drawn in `option` where it is cut
  // to its room; empty where it stands whole.
  QString cut_text(const QStyleOptionViewItem& option, const QModelIndex& index) const;
};

// The side of a severity dot drawn beside text in `font`: 9 px, or the
// text's x-height where that is more (at 2.0 a 9-px dot stood beside
// 14-px lowercase letters).
int severity_dot_side(const QFont& font);
// The width of a table's column of those dots: the dot and 5 px of room,
// 14 px at the least.
int severity_dot_column(const QFont& font);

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
