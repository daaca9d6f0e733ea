#pragma once
// A widget's ground in a colour of the look: the colour its palette gives,
// at an opacity, laid over what is behind the widget as it paints, with
// corners rounded by a part of its font's line, and room inside it of
// parts of that line. Worked out as it paints and as its font changes, so
// a look or a font the desktop takes on while the window is open is
// followed. Painted rather than given as a style sheet, which fixes the
// colour it was made with and puts the widget and its children under the
// style sheet's style (their palettes and fonts no longer followed).
// GUI thread.
//
//   tint_ground(box, {PaletteColour(system_orange), 0.10, 0.4});

#include <QtCore/QMarginsF>
#include <QtGui/QColor>
#include <optional>

#include "veltrix/ui/toolbox/symbol_icon.hpp"

class QWidget;

namespace veltrix::ui {

struct Ground {
  PaletteColour colour;
  double opacity = 1.0;
  // The corners' radius in lines of the widget's font; 0 is square.
  double corner = 0.0;
  // Room inside the widget, around its contents, in lines of its font.
  QMarginsF room{};
};

// Gives `widget` the ground from now on (another ground given later replaces it).
void tint_ground(QWidget* widget, Ground ground);

// The colour `widget`'s ground is painted in now, its opacity as alpha;
// none for a widget given no ground.
std::optional<QColor> ground_colour(const QWidget* widget);
// The radius of its corners now, in pixels; 0 for none.
double ground_corner(const QWidget* widget);

}  // namespace veltrix::ui
