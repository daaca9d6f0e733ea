#pragma once
// WalkKeyboard: where the keyboard goes in a sheet that shows the channel
// walk (the walk's own sheet, or the mode sweep while it walks a mode): to
// where the walk is acted on first (the view's `keyboard_home`: Next Level,
// else Pass, else the default button) as the walk shows and after each of
// its steps, while the keyboard is still where it was put, nowhere, or was
// pushed off a control that went off. A technician who moved it (typing a
// note) keeps it where it is. GUI thread.
//
//   WalkKeyboard keys(sheet, view);
//   keys.place(true);  // the walk has just come on screen
//   keys.place();      // after a step

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

namespace veltrix::ui {

class ChannelWalkView;

class WalkKeyboard {
 public:
  WalkKeyboard(QWidget* sheet, ChannelWalkView* view) : sheet_(sheet), view_(view) {}

  // Puts the keyboard on the walk's first control by the rule above;
  // `moved` puts it there whoever has it. Nothing while the sheet is hidden.
  void place(bool moved = false);

 private:
  QWidget* sheet_;
  ChannelWalkView* view_;
  QPointer<QWidget> placed_;  // where the keyboard was last put
  bool displaced_ = false;    // it left there because the control went off
};

}  // namespace veltrix::ui
