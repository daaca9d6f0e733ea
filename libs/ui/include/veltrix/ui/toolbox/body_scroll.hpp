#pragma once
// A window's content that scrolls down where the screen is lower than it
// stands: no frame, never sideways, no keyboard stop of its own, the window's
// background through it. Its content's layout asking again asks the window's
// layout again too (the viewport between them passes nothing on), so the
// window grows with what came and sees new controls. Each window sizes it
// (sizeHint, minimumSizeHint) as its layout needs. ContentScroll (window_fit),
// the whole window's, is one that scrolls sideways too.

#include <QtWidgets/QScrollArea>

namespace veltrix::ui {

class BodyScroll : public QScrollArea {
 public:
  BodyScroll(const QString& name, QWidget* parent);
  // Takes `content` as what scrolls; the content held before is deleted.
  void hold(QWidget* content);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Whether the content fits at the whole width decides the scroll bar
  // (Qt asks at the width beside a bar it already shows).
  void settle_bar();
  bool bar_kept_off_ = false;
};

}  // namespace veltrix::ui
