#pragma once
// DisclosureButton: the heading that opens and closes a part (a report's
// parameters): an arrow, right while closed and down while open, and its
// title beside it, wrapping onto further lines at words where its width
// cannot hold it on one (a long heading at the largest text size in a
// narrow pane), instead of standing wider than the pane and making it
// scroll sideways. A checkable QToolButton for everything else (clicks,
// keys, `toggled`, its text). GUI thread.
//
//   auto* disclosure = new DisclosureButton(parent);
//   disclosure->setText(tr("Parameters (%1 supported)").arg(count));

#include <QtWidgets/QToolButton>

namespace veltrix::ui {

class DisclosureButton final : public QToolButton {
  Q_OBJECT

 public:
  explicit DisclosureButton(QWidget* parent = nullptr);

  QSize sizeHint() const override;
  // The arrow and the longest word.
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int arrow_side() const;
  // Where the title goes at `width`, beside the arrow.
  QRect text_room(int width) const;
};

}  // namespace veltrix::ui
