#include "veltrix/ui/mainwindow/fixture_tree_view.hpp"

#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <algorithm>
#include <vector>

#include "sidebar_row_metrics.hpp"
#include "veltrix/ui/mainwindow/fixture_list_model.hpp"
#include "veltrix/ui/toolbox/disclosure_arrow.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/view_font.hpp"

namespace veltrix::ui {
namespace {

// The rows from the top level down to `index`, in order: a row lies below
// another in the tree when this path is greater (a parent before its children).
std::vector<int> path_of(QModelIndex index) {
  std::vector<int> rows;
  for (; index.isValid(); index = index.parent()) rows.push_back(index.row());
  std::reverse(rows.begin(), rows.end());
  return rows;
}

}  // namespace

FixtureTreeView::FixtureTreeView(QWidget* parent) : QTreeView(parent) {
  // A tree only repaints on a new column width: the rows' heights, measured
  // at the old one, would stand.
  connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int) {
    if (column == 0) scheduleDelayedItemsLayout();
  });
  // The indent and the arrows follow the text size and the desktop's font.
  follow_text_scale(this, [this](double scale) {
    const int indent = indent_ > 0 ? row_side_at(indent_, scale) : 0;
    if (indentation() != indent) setIndentation(indent);
    viewport()->update();
  });
}

void FixtureTreeView::set_indent(int side) {
  indent_ = std::max(0, side);
  const int indent = indent_ > 0 ? row_side_at(indent_, text_scale_of(this)) : 0;
  if (indentation() != indent) setIndentation(indent);
}

int FixtureTreeView::arrow_side() const {
  // Two thirds of the indent at the desktop's text, as the style's arrow is.
  return row_side_at(8, text_scale_of(this));
}

void FixtureTreeView::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  // The row's background under the branches is the tree's (drawRow); only
  // a group's arrow is drawn here, in the innermost level's room.
  const int indent = indentation();
  if (indent <= 0 || !itemsExpandable() || !model() || !model()->hasChildren(index)) return;
  if (!index.parent().isValid() && !rootIsDecorated()) return;
  const bool right_to_left = isRightToLeft();
  const QRect room(right_to_left ? rect.left() : rect.right() + 1 - indent, rect.top(), indent, rect.height());
  const double scale = text_scale_of(this);
  const int side = std::min(arrow_side(), indent);
  // At the middle of a section's title, which stands at the foot of its
  // row; else of the row's first line (a universe header's title).
  int middle = 0;
  if (index.data(FixtureListModel::KindRole).toInt() == static_cast<int>(ListRowKind::Section)) {
    middle = room.bottom() + 1 - QFontMetrics(view_font(scale, TextStyle::Caption, QFont::DemiBold)).height() / 2;
  } else {
    QFont title = view_font(scale, TextStyle::Body);
    title.setWeight(QFont::DemiBold);
    const int first_line = std::max(QFontMetrics(title).height(), row_side_at(kRowMark, scale));
    middle = std::min(room.center().y(), room.top() + kRowPadY + first_line / 2);
  }
  const QRectF box(room.left() + (indent - side) / 2.0, middle - side / 2.0, side, side);
  const bool selected = selectionModel() && selectionModel()->isSelected(index);
  const QColor colour = selected ? palette().color(QPalette::HighlightedText) : secondary_text(palette());
  draw_disclosure_arrow(painter, box, isExpanded(index), right_to_left, colour);
}

FixtureTreeView::RowsInView FixtureTreeView::rows_in_view() const {
  // Both found from the top row in view down (the list scrolls by rows):
  // only the rows in view are measured.
  const int height = viewport()->height();
  if (height <= 0) return {};
  const QModelIndex first = indexAt(QPoint(0, 0));
  if (!first.isValid()) return {};
  return {true, path_of(first.siblingAtColumn(0)), path_of(indexAt(QPoint(0, height - 1)).siblingAtColumn(0))};
}

bool FixtureTreeView::RowsInView::beside(const QModelIndex& index) const {
  if (!known) return false;
  const std::vector<int> path = path_of(index.siblingAtColumn(0));
  // No lowest row: the rows end within the view.
  return path < first || (!lowest.empty() && path > lowest);
}

QModelIndex FixtureTreeView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  if (action == MovePageUp || action == MovePageDown) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && rows_in_view().beside(current)) {
      const QModelIndex reached = page_from(current, action == MovePageDown);
      return reached.isValid() ? reached.siblingAtColumn(current.column()) : current;
    }
  }
  return QTreeView::moveCursor(action, modifiers);
}

QModelIndex FixtureTreeView::page_from(const QModelIndex& from, bool down) const {
  // As the tree goes: down, to the row across the line a view's height
  // below the top of `from`; up, to the row across the line as far above
  // it. Past the rows' end, the last (or the first) row.
  const int page = viewport()->height();
  QModelIndex at = from.siblingAtColumn(0);
  if (down) {
    for (int top = 0;;) {
      const int bottom = top + rowHeight(at);
      const QModelIndex next = indexBelow(at);
      if (bottom > page || !next.isValid()) break;
      at = next;
      top = bottom;
    }
  } else {
    for (int top = 0; top > -page;) {
      const QModelIndex next = indexAbove(at);
      if (!next.isValid()) break;
      at = next;
      top -= rowHeight(at);
    }
  }
  // A row that is not enabled is passed over, on the way the page went
  // first, as the tree passes it.
  const auto enabled = [this](const QModelIndex& index) { return (model()->flags(index) & Qt::ItemIsEnabled) != 0; };
  for (const bool onward : {down, !down})
    while (!enabled(at)) {
      const QModelIndex next = onward ? indexBelow(at) : indexAbove(at);
      if (!next.isValid()) break;
      at = next;
    }
  return at;
}

QRect FixtureTreeView::visualRect(const QModelIndex& index) const {
  if (index.isValid() && rows_in_view().beside(index)) return {};
  return QTreeView::visualRect(index);
}

QRegion FixtureTreeView::visualRegionForSelection(const QItemSelection& selection) const {
  // The tree places a range by its first and last rows, one of them far
  // from the view perhaps: a range wholly beside the view is drawn nowhere,
  // one reaching past it is drawn across the whole view.
  const RowsInView shown = rows_in_view();
  if (!shown.known) return QTreeView::visualRegionForSelection(selection);
  QItemSelection placed;
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid()) continue;
    const QModelIndex top = range.topLeft(), bottom = range.bottomRight();
    const std::vector<int> top_path = path_of(top.siblingAtColumn(0));
    const std::vector<int> bottom_path = path_of(bottom.siblingAtColumn(0));
    const bool ends_above = bottom_path < shown.first;
    const bool starts_below = !shown.lowest.empty() && top_path > shown.lowest;
    if (ends_above || starts_below) continue;
    if (shown.beside(top) || shown.beside(bottom))
      region += viewport()->rect();
    else
      placed.append(range);
  }
  return region | QTreeView::visualRegionForSelection(placed);
}

}  // namespace veltrix::ui
