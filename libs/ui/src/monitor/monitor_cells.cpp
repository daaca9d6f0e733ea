#include "veltrix/ui/monitor/monitor_cells.hpp"

#include <QtGui/QFontMetrics>
#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolTip>
#include <algorithm>

#include "veltrix/ui/toolbox/fixed_table.hpp"
#include "veltrix/ui/toolbox/kept_lines.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/steady_on_activation.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {

const QString& MonitorCellDelegate::font_key(const QFont& font) const {
  if (font != last_font_ || last_font_key_.isEmpty()) {
    last_font_ = font;
    last_font_key_ = font.key();
  }
  return last_font_key_;
}

QSize MonitorCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QVariant given = index.data(Qt::SizeHintRole);
  if (given.isValid()) return given.toSize();
  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  // A wrapping cell's size follows its width: asked of the style each time.
  if (cell.features & QStyleOptionViewItem::WrapText) return QStyledItemDelegate::sizeHint(option, index);
  const QSize icon = cell.features & QStyleOptionViewItem::HasDecoration ? cell.decorationSize : QSize();
  const QString key = font_key(cell.font) + QChar(0x1F) + QString::number(static_cast<int>(cell.features)) +
                      QChar(0x1F) + QString::number(icon.width()) + QLatin1Char('x') + QString::number(icon.height()) +
                      QChar(0x1F) + QString::number(static_cast<int>(cell.decorationPosition)) + QChar(0x1F) +
                      QString::number(static_cast<int>(cell.checkState)) + QChar(0x1F) + cell.text;
  KeptLines& kept = KeptLines::shared();
  if (const QSize* size = kept.size(key)) return *size;
  ++size_layouts_;
  const QWidget* widget = cell.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), widget);
  kept.keep_size(key, size);
  return size;
}

void MonitorCellDelegate::paint_text_cell(QPainter* painter, QStyleOptionViewItem& option) const {
  const QWidget* widget = option.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  const QString text = option.text;
  option.text.clear();
  // Everything but the text, as the style draws it (the text's room does not
  // depend on the text in a table, which shows the decoration selected).
  style->drawControl(QStyle::CE_ItemViewItem, &option, painter, widget);
  if (text.isEmpty()) return;
  const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect line = room.adjusted(margin, 0, -margin, 0);

  // The whole line is kept by font and text, drawn as it is at every width
  // it fits in (another table's columns, a sheet's); a line cut to fit is
  // kept by its width and elision too.
  const QString whole_key = font_key(option.font) + QChar(0x1F) + text;
  KeptLines& lines = KeptLines::shared();
  auto lay_out = [&](const QString& key, const QString& shown, int advance) {
    ++text_layouts_;
    QStaticText laid(shown);
    laid.setTextFormat(Qt::PlainText);
    laid.setTextWidth(-1);
    laid.prepare(QTransform(), option.font);
    return &lines.keep_line(key, KeptLines::Line{laid, laid.size(), advance});
  };
  const KeptLines::Line* kept = lines.line(whole_key);
  if (!kept) kept = lay_out(whole_key, text, QFontMetrics(option.font).horizontalAdvance(text));
  if (kept->advance > line.width()) {
    const QString cut_key = QString::number(line.width()) + QChar(0x1F) +
                            QString::number(static_cast<int>(option.textElideMode)) + QChar(0x1F) + whole_key;
    kept = lines.line(cut_key);
    if (!kept)
      kept = lay_out(cut_key, QFontMetrics(option.font).elidedText(text, option.textElideMode, line.width()), 0);
  }

  QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
  if (group == QPalette::Normal && !(option.state & QStyle::State_Active)) group = QPalette::Inactive;
  painter->save();
  painter->setPen(option.palette.color(
      group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(option.font);
  const Qt::Alignment align = QStyle::visualAlignment(option.direction, option.displayAlignment);
  const QRect at = QStyle::alignedRect(option.direction, align, kept->size.toSize(), line);
  painter->setClipRect(option.rect, Qt::IntersectClip);
  painter->drawStaticText(at.topLeft(), kept->text);
  painter->restore();
}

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
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // One line of plain text, left to right, not being edited: the kept
    // text; anything else as the style draws it.
    const bool plain = !(cell.features & (QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator)) &&
                       !(cell.state & QStyle::State_Editing) && cell.direction == Qt::LeftToRight &&
                       !cell.text.contains(QChar::LineSeparator) && !cell.text.contains(QLatin1Char('\n'));
    if (plain)
      paint_text_cell(painter, cell);
    else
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
