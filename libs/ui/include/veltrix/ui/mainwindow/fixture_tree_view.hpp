#pragma once
// FixtureTreeView: the fixture list's tree. A row of a tree whose rows differ
// in height is placed by adding up the heights of every row above it, and
// the tree repaints a changed row where it lies: on a long line a unit's
// change below the visible rows would measure each row on the way down to
// it (the line's findings, wrapped), to repaint a place no one sees. A
// changed row below the last visible one is not placed; its height is still
// asked again, as the tree does for every changed row.
//
// Its rows are measured at the width they are painted at (their texts wrap):
// once its column is wider or narrower, every row is measured again.
//
// A group's open and closed arrow is drawn by the list itself, as much
// larger as the text beside it (the style's stays the size it has at the
// desktop's font), at the middle of the group's first line and in the
// selected text's colour on a selected row; the indent of a level, given
// beside a 13-pixel body (`set_indent`), grows with the text alike.

#include <QtCore/QPersistentModelIndex>
#include <QtWidgets/QTreeView>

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
  void dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                   const QList<int>& roles = QList<int>()) override;

 private:
  // While a change is told: whether the lowest visible row is known yet, and which it is.
  bool telling_ = false;
  mutable bool lowest_known_ = false;
  mutable QPersistentModelIndex lowest_;
  int indent_ = 0;  // beside a 13-pixel body
};

}  // namespace veltrix::ui
