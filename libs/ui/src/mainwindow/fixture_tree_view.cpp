#include "veltrix/ui/mainwindow/fixture_tree_view.hpp"

#include <QtWidgets/QHeaderView>
#include <algorithm>
#include <vector>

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
}

void FixtureTreeView::dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                                  const QList<int>& roles) {
  telling_ = true;
  lowest_known_ = false;
  QTreeView::dataChanged(top_left, bottom_right, roles);
  telling_ = false;
  lowest_ = QPersistentModelIndex();
}

QRect FixtureTreeView::visualRect(const QModelIndex& index) const {
  if (telling_ && index.isValid()) {
    // Asked only once the tree is laid out (a change told while a layout is
    // pending places nothing): the visible rows are measured already.
    if (!lowest_known_) {
      lowest_known_ = true;
      lowest_ = indexAt(QPoint(0, viewport()->height() - 1));
    }
    if (lowest_.isValid() && path_of(index.siblingAtColumn(0)) > path_of(lowest_)) return {};
  }
  return QTreeView::visualRect(index);
}

}  // namespace veltrix::ui
