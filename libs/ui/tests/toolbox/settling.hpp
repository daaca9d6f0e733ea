#pragma once
// Drives a scroll area whose content's height follows its width through
// given sizes and says where it did not settle. A layout that undoes its own
// choice once the scroll bar it brought takes width (or gives width back)
// resizes its content without end, deeper at each turn, until the stack
// runs out: here the content's resizes are counted, and past a bound the
// scroll bar is pinned on, which ends the turning, so the test can tell.
//
//   SettleCheck check(area);
//   for (const QSize& viewport : sizes) check.at(viewport);   // failures reported to the test

#include <gtest/gtest.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

namespace veltrix::ui {

class SettleCheck final : public QObject {
 public:
  // More resizes of the content than any settling layout takes for one size.
  static constexpr int kBound = 40;

  explicit SettleCheck(QScrollArea& area) : area_(area) {
    area_.setFrameShape(QFrame::NoFrame);
    area_.widget()->installEventFilter(this);
  }
  ~SettleCheck() override {
    if (area_.widget()) area_.widget()->removeEventFilter(this);
  }

  // The width the vertical scroll bar takes from the viewport when it shows.
  int bar_width() const { return area_.verticalScrollBar()->sizeHint().width(); }

  // Gives the area `size` (its viewport with no scroll bar), or gives it to
  // `sized` (the pane the area lies in), and checks that the area settled:
  // the content resized a few times only, as wide as the viewport, every
  // line of it shown at that width, the scroll bar there just when the
  // content is taller than the viewport.
  void at(QSize size, QWidget* sized = nullptr) {
    SCOPED_TRACE(::testing::Message() << "at " << size.width() << " x " << size.height());
    resizes_ = 0;
    pinned_ = false;
    area_.setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    (sized ? sized : static_cast<QWidget*>(&area_))->resize(size);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QWidget* content = area_.widget();
    EXPECT_FALSE(pinned_) << "the layout kept flipping: " << resizes_ << " resizes of its content";
    EXPECT_EQ(content->width(), area_.viewport()->width())
        << "as wide as the viewport, no sideways scroll";
    if (content->hasHeightForWidth()) {
      EXPECT_GE(content->height(), content->heightForWidth(content->width())) << "every line shown";
    }
    EXPECT_EQ(area_.verticalScrollBar()->isVisible(),
              content->height() > area_.viewport()->height())
        << "content " << content->height() << " high in a viewport " << area_.viewport()->height()
        << " high";
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == area_.widget() && event->type() == QEvent::Resize && ++resizes_ > kBound &&
        !pinned_) {
      pinned_ = true;
      area_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    return false;
  }

 private:
  QScrollArea& area_;
  int resizes_ = 0;
  bool pinned_ = false;
};

// The widths at which `choice` changes its answer, scanning from `from` to `to`.
template <class Choice>
std::vector<int> flip_widths(int from, int to, Choice&& choice) {
  std::vector<int> flips;
  for (int width = from + 1; width <= to; ++width)
    if (choice(width) != choice(width - 1)) flips.push_back(width);
  return flips;
}

}  // namespace veltrix::ui
