#pragma once
// FixtureTreeView: the fixture list's tree. A row of a tree whose rows differ
// in height is placed by adding up the heights of every row between it and
// the top row in view, and the tree places a row to repaint it: on a long
// line a unit's change, the current row's focus mark as the window loses or
// regains its activation (and as it closes), or the row chosen before
// deselected, far below or above the rows in view, would measure each row
// on the way to it (the line's findings, wrapped) to repaint a place no one
// sees. A row beside the rows in view is placed nowhere (an empty rect), a
// selection's range beside them draws nothing; a changed row's height is
// still asked again, as the tree does for every changed row. Page Up and
// Page Down from a current row beside the rows in view go a page from it,
// as the tree goes, measuring only that page's rows on the way (the tree
// would place the current row first, measuring every row between it and
// the view); the list then scrolls to the row they reach.
//
// Its rows are measured at the width they are painted at (their texts wrap):
// once its column is wider or narrower, every row is measured again.
//
// A group's open and closed arrow is drawn by the list itself, as much
// larger as the text beside it (the style's stays the size it has at the
// desktop's font), at the middle of the group's first line and in the
// selected text's colour on a selected row; the indent of a level, given
// beside a 13-pixel body (`set_indent`), grows with the text alike.

#include <QtCore/QItemSelection>
#include <QtWidgets/QTreeView>
#include <vector>

namespace veltrix::ui {

class FixtureTreeView final : public QTreeView {
  Q_OBJECT

 public:
  explicit FixtureTreeView(QWidget* parent = nullptr);

  QRect visualRect(const QModelIndex& index) const override;

  // The indent of a level beside a 13-pixel body at scale 1 (0: none); the
  // list's indentation is that, as much larger as its text.
  void set_indent(int side);
  // The side of the square a group's arrow is drawn in.
  int arrow_side() const;

 protected:
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;

 private:
  // The first and the lowest rows in view, each as its rows from the top
  // level down (no lowest: the rows end within the view); not known while
  // no row shows.
  struct RowsInView {
    bool known = false;
    std::vector<int> first, lowest;
    // Whether `index` lies above the first row or below the lowest.
    bool beside(const QModelIndex& index) const;
  };
  RowsInView rows_in_view() const;
  // The row a page (the view's height) below `from` (`down`) or above it,
  // measuring only the rows on the way; the last or the first row when the
  // rows end before.
  QModelIndex page_from(const QModelIndex& from, bool down) const;

  int indent_ = 0;  // beside a 13-pixel body
};

}  // namespace veltrix::ui
