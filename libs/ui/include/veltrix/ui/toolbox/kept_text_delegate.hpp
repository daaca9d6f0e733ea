#pragma once
// KeptTextDelegate: an item delegate that draws a cell's one line of plain
// text from a layout made once for its font (and for its width where it is
// cut to fit) and kept where every table finds it (KeptLines), and sizes a
// cell from the style's size kept by what it depends on. The style shapes a
// cell's text twice on every paint and again for every size asked; a table
// painted again (a report page laid out anew, a line's round) or made anew
// (a sheet opened) finds its names and numbers laid out already. A cell that
// wraps, is checkable, is being edited, reads right to left or holds more
// than one line is drawn by the style as usual, and a wrapping one sized by
// it at every ask. Drawn pixel for pixel as QStyledItemDelegate draws it.

#include <QtGui/QFont>
#include <QtWidgets/QStyledItemDelegate>

#include "veltrix/ui/toolbox/kept_lines.hpp"

namespace veltrix::ui {

class KeptTextDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // The style's size for the cell, kept by what it depends on (a table sizes
  // its columns from every row's on each refresh).
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // How many texts this delegate laid out, and sizes it asked of the style,
  // rather than taking them from those kept, since it was made.
  int text_layouts() const { return text_layouts_; }
  int size_layouts() const { return size_layouts_; }

 protected:
  // The font's key, worked out once for each new font: a key holding it
  // finds nothing kept for another font, as the desktop's font changes.
  const QString& font_key(const QFont& font) const;
  // `shown` laid out in `font` and kept under `key` (which names everything
  // the line depends on, the font's key among it), counted as laid out.
  const KeptLines::Line& lay_out_line(const QString& key, const QString& shown, const QFont& font, int advance,
                                      QSizeF natural = {}) const;

 private:
  // A plain cell: the style draws its background, selection and icon, the
  // kept text its line.
  void paint_text_cell(QPainter* painter, QStyleOptionViewItem& option) const;

  // Lines are kept by font, width and text, sizes by font, text and icon.
  mutable QFont last_font_;
  mutable QString last_font_key_;
  mutable int text_layouts_ = 0;
  mutable int size_layouts_ = 0;
};

}  // namespace veltrix::ui
