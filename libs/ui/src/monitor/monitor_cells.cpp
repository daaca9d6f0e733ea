#include "veltrix/ui/monitor/monitor_cells.hpp"

#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <algorithm>

#include "veltrix/ui/toolbox/fixed_table.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

void MonitorCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const QVariant severity = index.data(SeverityCellRole);
  const QVariant sparkline = index.data(SparklineCellRole);
  if (!severity.isValid() && !sparkline.isValid()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  painter->save();
  if (severity.isValid()) {
    constexpr double kDot = 9;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(severity_colour(mark_colour(static_cast<Severity>(severity.toInt())), option.palette));
    const QPointF centre = QRectF(option.rect).center();
    painter->drawEllipse(QRectF(centre.x() - kDot / 2, centre.y() - kDot / 2, kDot, kDot));
  } else {
    const QRect cell = option.rect.adjusted(4, 4, -4, -4);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int line_width = text.isEmpty() ? cell.width() : std::min(cell.width(), 70);
    paint_sparkline(*painter, QRectF(cell.left(), cell.center().y() - 8, line_width, 16),
                    sparkline.value<SparklineInputs>(), option.palette);
    if (!text.isEmpty()) {
      painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
      const QRect rest = cell.adjusted(line_width + 6, 0, 0, 0);
      painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                        option.fontMetrics.elidedText(text, Qt::ElideRight, rest.width()));
    }
  }
  painter->restore();
}

void make_monitor_table(QTableView* table) {
  table->setItemDelegate(new MonitorCellDelegate(table));
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSortingEnabled(false);
  table->verticalHeader()->hide();
  table->setShowGrid(false);
  table->setWordWrap(false);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QObject::connect(table->horizontalScrollBar(), &QScrollBar::rangeChanged, table,
                   [table] { fit_monitor_table_height(table); });
  fit_monitor_table_height(table);
}

void fit_monitor_table_height(QTableView* table) {
  const double scale = text_scale_of(table);
  const int rows = table->model() ? table->model()->rowCount() : 0;
  const int row = fixed_row_height(scale);
  auto* vertical = table->verticalHeader();
  vertical->setSectionResizeMode(QHeaderView::Fixed);
  vertical->setMinimumSectionSize(std::min(row, vertical->minimumSectionSize()));
  vertical->setDefaultSectionSize(row);
  const QScrollBar* sideways = table->horizontalScrollBar();
  const bool scrolls = table->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && sideways->maximum() > 0;
  const int height = fixed_table_height(rows, scale) + (scrolls ? sideways->sizeHint().height() : 0);
  if (table->minimumHeight() != height || table->maximumHeight() != height) table->setFixedHeight(height);
}

}  // namespace veltrix::ui
