#pragma once
// The width a row of the sidebar's tree is painted at, for its delegate's
// measure: a tree asks each row's height with no width (-1) and paints it
// at its column's width less the indent of its depth (a level more where
// the top rows carry the branch arrow). A row measured at any other width
// wraps its text otherwise than it is drawn, and is cut off or left with
// room. A delegate asked with a width (a test, a tooltip) measures at it;
// one asked with neither, at `fallback`. GUI thread.

#include <QtCore/QModelIndex>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QTreeView>
#include <algorithm>

namespace veltrix::ui {

inline int painted_row_width(const QStyleOptionViewItem& option, const QModelIndex& index, int fallback = 240) {
  if (option.rect.width() > 0) return option.rect.width();
  const auto* tree = qobject_cast<const QTreeView*>(option.widget);
  if (!tree) return fallback;
  // The column's width, as the tree paints its rows; the viewport's before its header is laid out.
  int width = tree->columnWidth(0);
  if (width <= 0) width = tree->viewport()->width();
  if (width <= 0) return fallback;
  int level = tree->rootIsDecorated() ? 1 : 0;
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) ++level;
  return std::max(1, width - level * tree->indentation());
}

}  // namespace veltrix::ui
