// The strip of a detail-column banner.

#include "library/banner_strip.hpp"

#include <utility>

#include "veltrix/ui/toolbox/symbol_icon.hpp"
#include "veltrix/ui/toolbox/text_size.hpp"
#include "veltrix/ui/toolbox/tinted_ground.hpp"

namespace veltrix::ui {

BannerRow* banner_strip(QWidget* strip, PaletteColour ground, double opacity, const QString& symbol,
                        PaletteColour symbol_colour) {
  // Painted rather than a style sheet's: the strip's buttons and labels keep
  // following the window's text size and a palette that changes later.
  tint_ground(strip, {std::move(ground), opacity});
  auto* row = new BannerRow(strip, 12);
  row->setContentsMargins(16, 10, 16, 10);
  auto* mark = new SymbolImage(symbol, std::move(symbol_colour), 16, strip);
  mark->setAccessibleName(QString());
  // As tall as a line of the banner's text, at every text size and desktop font.
  mark->follow_line_of(ScaledFont{TextStyle::Body});
  row->set_mark(mark);
  return row;
}

}  // namespace veltrix::ui
