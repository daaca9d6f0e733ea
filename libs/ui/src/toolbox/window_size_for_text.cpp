// A window's size that follows the size of its text.

#include "veltrix/ui/toolbox/window_size_for_text.hpp"

#include <QtWidgets/QWidget>
#include <algorithm>

#include "veltrix/ui/toolbox/text_size_root.hpp"
#include "veltrix/ui/toolbox/window_fit.hpp"

namespace veltrix::ui {

// Resizes the window on a reported text scale to give the scaled `size` room. It only grows: a
// side already larger stays, and a scale needing no more than `size` changes nothing. The fit
// limits just the width.
void grow_with_text(QWidget* window, QSize size) {
  follow_text_scale(window, [window, size](double scale) {
    const int wide = side_for_text(size.width(), scale);
    const int high = side_for_text(size.height(), scale);
    if (wide <= size.width() && high <= size.height()) return;
    const WindowFit* fit = window_fit_of(window);
    window->resize(std::max(window->width(), fit ? fit->width_within(wide) : wide), std::max(window->height(), high));
  });
}

}  // namespace veltrix::ui
