#pragma once
// The strip of a detail-column banner: a widget filled with a colour at a
// low opacity, its row inset 16 left and right and 10 above and below, 12
// between items, the banner's symbol first (hidden from accessibility);
// the caller gives the returned row its text and buttons. The ground and
// the symbol take their colours from the strip's palette as it paints and
// as that palette changes: taken once, they kept the light look's on the
// dark ground.

#include <QtWidgets/QWidget>

#include "veltrix/ui/toolbox/banner_row.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"

namespace veltrix::ui {

// The ground is `ground`'s colour at `opacity`.
BannerRow* banner_strip(QWidget* strip, PaletteColour ground, double opacity, const QString& symbol,
                        PaletteColour symbol_colour);

}  // namespace veltrix::ui
