// A tree whose groups' arrows are as large as their text.

#include "veltrix/ui/toolbox/disclosure_tree.hpp"

#include <algorithm>

#include <QtGui/QPainter>
#include <QtWidgets/QStyledItemDelegate>

#include "veltrix/ui/toolbox/disclosure_arrow.hpp"
#include "veltrix/ui/toolbox/focus_ring.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"

namespace veltrix::ui {
namespace {

// A row of text as tall as its line and the keyboard's ring above and below
// it (the style's row is the line alone, the ring drawn across its glyphs);
// a row that gives its own size (one holding a widget) keeps it.
class RingRoomDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(Qt::SizeHintRole).isValid()) return size;
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const int around = focus_ring_width(text_scale_of(cell.widget)) + 1;
    size.setHeight(std::max(size.height(), cell.fontMetrics.height() + 2 * around));
    return size;
  }
};

}  // namespace

DisclosureTree::DisclosureTree(int indent, QWidget* parent) : QTreeWidget(parent) {
  setItemDelegate(new RingRoomDelegate(this));
  follow_text_scale(this, [this, indent](double scale) { setIndentation(side_for_text(indent, scale)); });
}

void DisclosureTree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  // Only a group's arrow, in the innermost level's room, at the middle of its row.
  const int indent = indentation();
  if (indent <= 0 || !model() || !model()->hasChildren(index)) return;
  const bool right_to_left = isRightToLeft();
  const QRect room(right_to_left ? rect.left() : rect.right() + 1 - indent, rect.top(), indent, rect.height());
  const QVariant font = index.data(Qt::FontRole);
  const int side = std::min(disclosure_arrow_side(QFontMetrics(font.isValid() ? font.value<QFont>() : this->font())), indent);
  const QRectF box(room.left() + (indent - side) / 2.0, room.center().y() + 0.5 - side / 2.0, side, side);
  const QVariant colour = index.data(Qt::ForegroundRole);
  draw_disclosure_arrow(painter, box, isExpanded(index), right_to_left,
                        colour.isValid() ? colour.value<QBrush>().color() : secondary_text(palette()));
}

}  // namespace veltrix::ui
