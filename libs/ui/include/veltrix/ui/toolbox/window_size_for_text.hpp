#pragma once
// A window's size beside a larger text: given at the 13-pixel body at text
// size 1, the window opens and grows as much larger as its text is (the
// text size and the desktop's font), as far as its screen has room (its
// fit holds it there); a smaller text never shrinks it below that size.
//
//   grow_with_text(window, QSize(980, 700));

#include <QtCore/QSize>

class QWidget;

namespace veltrix::ui {

void grow_with_text(QWidget* window, QSize size);

}  // namespace veltrix::ui
