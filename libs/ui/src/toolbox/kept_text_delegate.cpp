#include "veltrix/ui/toolbox/kept_text_delegate.hpp"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

namespace veltrix::ui {

const QString& KeptTextDelegate::font_key(const QFont& font) const {
  if (font != last_font_ || last_font_key_.isEmpty()) {
    last_font_ = font;
    last_font_key_ = font.key();
  }
  return last_font_key_;
}

const KeptLines::Line& KeptTextDelegate::lay_out_line(const QString& key, const QString& shown, const QFont& font,
                                                      int advance, QSizeF natural) const {
  ++text_layouts_;
  QStaticText laid(shown);
  laid.setTextFormat(Qt::PlainText);
  laid.setTextWidth(-1);
  laid.prepare(QTransform(), font);
  return KeptLines::shared().keep_line(key, KeptLines::Line{laid, laid.size(), advance, natural});
}

QSize KeptTextDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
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

void KeptTextDelegate::paint_text_cell(QPainter* painter, QStyleOptionViewItem& option) const {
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
  const KeptLines::Line* kept = lines.line(whole_key);
  if (!kept) kept = &lay_out_line(whole_key, text, option.font, QFontMetrics(option.font).horizontalAdvance(text));
  if (kept->advance > line.width()) {
    const QString cut_key = QString::number(line.width()) + QChar(0x1F) +
                            QString::number(static_cast<int>(option.textElideMode)) + QChar(0x1F) + whole_key;
    kept = lines.line(cut_key);
    if (!kept)
      kept = &lay_out_line(cut_key, QFontMetrics(option.font).elidedText(text, option.textElideMode, line.width()),
                           option.font, 0);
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

void KeptTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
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
}

}  // namespace veltrix::ui
