#pragma once
// The cells the monitor's tables share: a severity dot (a cell whose
// SeverityCellRole holds a severity) and a sparkline (a cell whose
// SparklineCellRole holds SparklineInputs), drawn by MonitorCellDelegate;
// every other cell is drawn as usual. Secondary text comes from a cell's
// foreground role. A cell's one line of text is laid out once for its font
// (and for its width where it is cut to fit) and kept (QStaticText) where
// every monitor table finds it
// (KeptLines): the style lays it out twice on every paint, a line's tables
// are painted again each round, and a sheet opened at the end shows the
// names and numbers its tables showed.

#include <QtGui/QFont>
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
  // The style's size for the cell, kept by what it depends on (a table sizes
  // its columns from every row's on each refresh).
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // A text cell cut to its column that has no tooltip of its own shows its
  // whole text as its tooltip.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
  // The whole text of the cell `index` drawn in `option` where it is cut
  // to its room; empty where it stands whole.
  QString cut_text(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  // How many texts this delegate laid out, and sizes it asked of the style,
  // rather than taking them from those kept, since it was made.
  int text_layouts() const { return text_layouts_; }
  int size_layouts() const { return size_layouts_; }

 private:
  // The font's key, worked out once for each new font.
  const QString& font_key(const QFont& font) const;
  // A plain cell: the style draws its background, selection and icon, the
  // kept text its line.
  void paint_text_cell(QPainter* painter, QStyleOptionViewItem& option) const;

  // Lines are kept by font, width and text, sizes by font, text and icon.
  mutable QFont last_font_;
  mutable QString last_font_key_;
  mutable int text_layouts_ = 0;
  mutable int size_layouts_ = 0;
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
