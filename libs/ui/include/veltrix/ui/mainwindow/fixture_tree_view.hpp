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

#include <QtCore/QPersistentModelIndex>
#include <QtWidgets/QTreeView>

namespace veltrix::ui {

class FixtureTreeView final : public QTreeView {
  Q_OBJECT

 public:
  explicit FixtureTreeView(QWidget* parent = nullptr);

  QRect visualRect(const QModelIndex& index) const override;

 protected:
  void dataChanged(const QModelIndex& top_left, const QModelIndex& bottom_right,
                   const QList<int>& roles = QList<int>()) override;

 private:
  // While a change is told: whether the lowest visible row is known yet, and which it is.
  bool telling_ = false;
  mutable bool lowest_known_ = false;
  mutable QPersistentModelIndex lowest_;
};

}  // namespace veltrix::ui
