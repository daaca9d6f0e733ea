#pragma once
// FlowRow: a layout that sets its widgets side by side, each at its natural
// width, and carries on onto a further line when the width cannot hold the
// next one whole (a bar of controls at a large text size in a narrow pane);
// a widget added as `fills` takes the rest of the line it lands on; one
// wider than a line takes the line, as tall as it wraps there (a heading of
// its own lines). Items are centred on their line; hidden widgets take no
// room. Its height follows its width. GUI thread.
//
//   auto* bar = new FlowRow(holder);
//   bar->add(picker);
//   bar->add(status_group, true);

#include <vector>

#include <QtWidgets/QLayout>

namespace veltrix::ui {

class FlowRow final : public QLayout {
 public:
  // `gap`: between widgets on a line; `line_gap`: between lines.
  explicit FlowRow(QWidget* parent = nullptr, int gap = 8, int line_gap = 6);
  ~FlowRow() override;

  // Adds `widget`; `fills`: it stretches over what its line leaves free.
  void add(QWidget* widget, bool fills = false);
  // How many lines the shown widgets take at `width` (the layout's own width, margins included).
  int lines_at(int width) const;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  struct Arranged {
    int height = 0;  // of all lines, margins included
    int lines = 0;
  };
  // Lays the items in `rect`; moves them there only when `apply`.
  Arranged arrange(const QRect& rect, bool apply) const;

  std::vector<QLayoutItem*> items_;
  std::vector<bool> fills_;
  int gap_;
  int line_gap_;
};

}  // namespace veltrix::ui
