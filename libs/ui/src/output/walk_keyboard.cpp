// WalkKeyboard: the keyboard on where the walk is acted on first.

#include "veltrix/ui/output/walk_keyboard.hpp"

#include <QtWidgets/QPushButton>

#include "veltrix/ui/output/channel_walk_view.hpp"

namespace veltrix::ui {

void WalkKeyboard::place(bool moved) {
  if (!sheet_->isVisible()) return;
  // A control that goes off hands the keyboard to the next in the chain
  // (the note, where Space would type): it comes back when one is on again.
  if (placed_ && !placed_->isEnabled()) displaced_ = true;
  QWidget* now = sheet_->focusWidget();
  // Until the walk first has a control to act on, the dialog's own choice
  // of focus is no one's.
  const bool left_alone = !placed_ || !now || now == placed_ || displaced_ || !now->isVisibleTo(sheet_) ||
                          !now->isEnabled();
  if (!moved && !left_alone) return;
  QWidget* home = view_->keyboard_home();
  if (!home) return;
  placed_ = home;
  displaced_ = false;
  if (home != now) home->setFocus(Qt::OtherFocusReason);
}

}  // namespace veltrix::ui
