#include "veltrix/ui/monitor/monitor_cells.hpp"

#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>

#include "veltrix/ui/toolbox/fixed_table.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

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
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  fix_table_height(table);
}

}  // namespace veltrix::ui
