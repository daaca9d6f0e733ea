#include "veltrix/ui/monitor/monitor_cells.hpp"

#include <QtGui/QFontMetrics>
#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolTip>
#include <algorithm>
#include <cmath>

#include "veltrix/ui/toolbox/fixed_table.hpp"
#include "veltrix/ui/toolbox/kept_lines.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/steady_on_activation.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

int severity_dot_side(const QFont& font) {
  return std::max(9, static_cast<int>(std::ceil(QFontMetricsF(font).xHeight())));
}

int severity_dot_column(const QFont& font) { return std::max(14, severity_dot_side(font) + 5); }

QString MonitorCellDelegate::cut_text(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  if (index.data(SeverityCellRole).isValid() || index.data(SparklineCellRole).isValid()) return {};
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  if (cell.text.isEmpty() || (cell.features & QStyleOptionViewItem::WrapText)) return {};
  const QWidget* widget = cell.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const int width = room.width() - 2 * margin;
  return QFontMetrics(cell.font).horizontalAdvance(cell.text) > width ? cell.text : QString();
}

bool MonitorCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
  if (event && event->type() == QEvent::ToolTip && index.isValid() &&
      index.data(Qt::ToolTipRole).toString().isEmpty()) {
    const QString whole = cut_text(option, index);
    if (!whole.isEmpty()) {
      // Escaped inside a paragraph: a unit's own text shows as written, never as markup.
      QToolTip::showText(event->globalPos(), QStringLiteral("<p>%1</p>").arg(whole.toHtmlEscaped()), view,
                         view->visualRect(index));
      return true;
    }
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void MonitorCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  const QVariant severity = index.data(SeverityCellRole);
  const QVariant sparkline = index.data(SparklineCellRole);
  if (!severity.isValid() && !sparkline.isValid()) {
    KeptTextDelegate::paint(painter, option, index);
    return;
  }
  painter->save();
  if (severity.isValid()) {
    const double dot = severity_dot_side(option.font);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(severity_colour(mark_colour(static_cast<Severity>(severity.toInt())), option.palette));
    const QPointF centre = QRectF(option.rect).center();
    painter->drawEllipse(QRectF(centre.x() - dot / 2, centre.y() - dot / 2, dot, dot));
  } else {
    const QRect cell = option.rect.adjusted(4, 4, -4, -4);
    const QString text = index.data(Qt::DisplayRole).toString();
    const int line_width = text.isEmpty() ? cell.width() : std::min(cell.width(), 70);
    // Read in place where the cell holds the inputs: a copy would copy the
    // whole trend on every paint.
    const QRectF room(cell.left(), cell.center().y() - 8, line_width, 16);
    if (sparkline.metaType() == QMetaType::fromType<SparklineInputs>())
      paint_sparkline(*painter, room, *static_cast<const SparklineInputs*>(sparkline.constData()), option.palette);
    else
      paint_sparkline(*painter, room, sparkline.value<SparklineInputs>(), option.palette);
    if (!text.isEmpty()) {
      // The text cut to what the line leaves, laid out once for its font and
      // width, and placed as QPainter::drawText places a line in its box: at
      // the left, centred by its ascent and descent unrounded (the laid-out
      // size is rounded up, which would put it a pixel off at some sizes).
      const QRect rest = cell.adjusted(line_width + 6, 0, 0, 0);
      const QString key = QStringLiteral("beside a trend") + QChar(0x1F) + QString::number(rest.width()) +
                          QChar(0x1F) + font_key(option.font) + QChar(0x1F) + text;
      const KeptLines::Line* line = KeptLines::shared().line(key);
      if (!line) {
        const QString shown = option.fontMetrics.elidedText(text, Qt::ElideRight, rest.width());
        QTextLayout measured(shown, option.font);
        measured.beginLayout();
        QTextLine only = measured.createLine();
        only.setLineWidth(0x01000000);
        measured.endLayout();
        line = &lay_out_line(key, shown, option.font, 0,
                             QSizeF(only.naturalTextWidth(), only.ascent() + only.descent()));
      }
      const QRectF box(QPointF(rest.left(), rest.top() + (rest.height() - line->natural.height()) / 2),
                       line->natural);
      if (!QRectF(rest).contains(box)) painter->setClipRect(QRectF(rest), Qt::IntersectClip);  // as drawText clips
      painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
      painter->setFont(option.font);
      painter->drawStaticText(box.topLeft(), line->text);
    }
  }
  painter->restore();
}

void make_monitor_table(QTableView* table) {
  table->setItemDelegate(new MonitorCellDelegate(table));
  // The heads as large as the rows under them: a desktop may give headers a
  // font of their own, which the table's would not reach.
  scale_font(table->horizontalHeader(), ScaledFont{TextStyle::Body});
  table->setSelectionMode(QAbstractItemView::NoSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSortingEnabled(false);
  table->verticalHeader()->hide();
  table->setShowGrid(false);
  table->setWordWrap(false);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  keep_through_activation(table);
  QObject::connect(table->horizontalScrollBar(), &QScrollBar::rangeChanged, table,
                   [table] { fit_monitor_table_height(table); });
  fit_monitor_table_height(table);
}

void fit_monitor_table_height(QTableView* table) {
  const double scale = text_scale_of(table);
  const int rows = table->model() ? table->model()->rowCount() : 0;
  const int row = fixed_row_height(scale);
  // Each set only where it changes anything: a round calls this, and a
  // header told its sizes again lays out and draws the whole table anew.
  auto* vertical = table->verticalHeader();
  if (vertical->count() == 0 || vertical->sectionResizeMode(0) != QHeaderView::Fixed)
    vertical->setSectionResizeMode(QHeaderView::Fixed);
  if (row < vertical->minimumSectionSize()) vertical->setMinimumSectionSize(row);
  if (vertical->defaultSectionSize() != row) vertical->setDefaultSectionSize(row);
  const QScrollBar* sideways = table->horizontalScrollBar();
  const bool scrolls = table->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && sideways->maximum() > 0;
  const int height = fixed_table_height(rows, scale) + (scrolls ? sideways->sizeHint().height() : 0);
  if (table->minimumHeight() != height || table->maximumHeight() != height) table->setFixedHeight(height);
}

}  // namespace veltrix::ui
