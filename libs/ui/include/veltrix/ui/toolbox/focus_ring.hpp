#pragma once
// The mark of the keyboard: a ring drawn inside the row, cell or button
// that has it, as wide as the window's text is large (2 px beside the body at
// scale 1), in the selection's colour, or on a selected row in the colour
// of its text, so that it stands out on the fill. Drawn by the item
// delegates that paint their own rows and by the application's style for
// the toolkit's rows and the buttons (the base style draws a default
// button with the same outline as a focused one, and a row's mark faintly).
// GUI thread.
//
//   if (has_keyboard(option)) draw_focus_ring(painter, option.rect, option, text_scale_of(option.widget));

#include <QtCore/QRect>
#include <QtWidgets/QStyleOption>

class QPainter;

namespace veltrix::ui {

// Whether the item or control drawn with `option` holds the keyboard.
bool has_keyboard(const QStyleOption& option);
// The ring inside `rect`, for what `option` draws at `scale`.
void draw_focus_ring(QPainter* painter, const QRect& rect, const QStyleOption& option, double scale);
// How wide the ring is at `scale`, in pixels.
int focus_ring_width(double scale);

}  // namespace veltrix::ui
