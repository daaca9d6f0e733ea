#pragma once
// WrappedButton: a push button whose text wraps onto further lines, at
// words, where its width cannot hold it on one (a long command in a narrow
// page at the largest text size), instead of standing wider than the page
// and being cut at its edge. On one line where it has the room, it is a
// QPushButton for everything else (clicks, keys, its text, qobject_cast):
// its frame is the style's, its lines centred in it. GUI thread.
//
//   auto* change = new WrappedButton(tr("Change Addresses and Modes…"), plan);

#include <QtWidgets/QPushButton>

namespace veltrix::ui {

class WrappedButton final : public QPushButton {
  Q_OBJECT

 public:
  explicit WrappedButton(const QString& text, QWidget* parent = nullptr);

  // As wide as its longest word in its frame; the whole text on one line.
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  // How many lines its text takes at `width`.
  int lines_at(int width) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // What the frame takes round the text, across and down, as the style sizes a button of one line.
  QSize frame_room() const;
  // Where the text goes at `width`.
  QRect text_room(int width) const;
};

}  // namespace veltrix::ui
