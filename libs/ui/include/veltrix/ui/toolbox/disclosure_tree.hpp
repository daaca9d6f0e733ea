#pragma once
// DisclosureTree: a tree of a few rows whose groups open and close, their
// arrows as large as the text beside them and their indent as much larger
// as the text (the style's arrow had stood 8 pixels beside a group's title
// at the largest text size), and each row of text as tall as its line and
// the keyboard's ring around it. A QTreeWidget for everything else. GUI thread.
//
//   auto* ports = new DisclosureTree(14, parent);  // 14 pixels beside the body at scale 1

#include <QtWidgets/QTreeWidget>

namespace veltrix::ui {

class DisclosureTree final : public QTreeWidget {
  Q_OBJECT

 public:
  explicit DisclosureTree(int indent, QWidget* parent = nullptr);

 protected:
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};

}  // namespace veltrix::ui
