// A widget's tinted ground: its colour worked out from the look in use as it
// paints, also for a look taken on while it shows, and its corners and the
// room inside it from its font, also for a font it takes on later.

#include "veltrix/ui/toolbox/tinted_ground.hpp"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <cmath>

#include "marks_in_look.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"

namespace veltrix::ui {
namespace tinted_ground_test {

TEST(TintedGround, ItsColourCornersAndRoomFollowTheLookAndTheFontTakenOnWhileShown) {
  struct Case {
    const char* what;
    Ground ground;
  };
  // Corner and room count in heights of the font's line, not in pixels, so one set of numbers
  // serves the three font sizes below.
  const std::vector<Case> cases = {
      {"the orange at a tenth, rounded", {PaletteColour(system_orange), 0.10, 0.4}},
      {"the accent at 8 %, square", {palette_role(QPalette::Highlight), 0.08}},
      {"the secondary text, rounded", {PaletteColour(secondary_text), 0.06, 0.4}},
      {"the text as a pill with room", {palette_role(QPalette::WindowText), 0.12, 0.5, QMarginsF(0.4, 0.15, 0.4, 0.15)}},
  };
  const marks_in_look::LookRestored restored;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts light before its widgets are built, whatever look the case before ended in.
    marks_in_look::take_on(false);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* box = new QLabel(QStringLiteral("Port busy: another program has it open"), &window);
    box->setObjectName(QStringLiteral("box"));
    column->addWidget(box);
    tint_ground(box, c.ground);
    window.show();
    // The window is already showing, so a colour worked out once and kept would fail in the dark
    // pass; the last pass checks the way back to light.
    for (const bool dark : {false, true, false}) {
      SCOPED_TRACE(dark ? "dark" : "light");
      marks_in_look::take_on(dark);
      // The expected colour is asked of the ground itself for this look, so no colour values are
      // fixed here.
      const QColor wanted = c.ground.colour(marks_in_look::look(dark));
      EXPECT_EQ(marks_in_look::ground_out_of_look(*box, wanted, c.ground.opacity), std::vector<std::string>{});
    }
    for (const int pixels : {13, 26, 43}) {
      SCOPED_TRACE(pixels);
      QFont font = box->font();
      font.setPixelSize(pixels);
      box->setFont(font);
      // Lets events still queued after the font change be handled before the corner and margins
      // are read.
      QCoreApplication::processEvents();
      const int line = QFontMetrics(font).height();
      // The corner stays a fraction: at a line of 16, 0.4 gives 6.4, and a corner rounded to 6
      // would fail.
      EXPECT_NEAR(ground_corner(box), c.ground.corner * line, 0.01);
      // Margins are whole pixels, rounded to the nearest: at a line of 16, 0.4 gives 6 and 0.15
      // gives 2.
      const auto part = [line](double lines) { return static_cast<int>(std::lround(lines * line)); };
      EXPECT_EQ(box->contentsMargins(), QMargins(part(c.ground.room.left()), part(c.ground.room.top()),
                                                 part(c.ground.room.right()), part(c.ground.room.bottom())));
    }
  }
}

TEST(TintedGround, AGroundGivenAgainReplacesTheOneBefore) {
  const marks_in_look::LookRestored restored;
  marks_in_look::take_on(false);
  QFrame box;
  box.resize(120, 40);
  tint_ground(&box, {PaletteColour(system_orange), 0.10});
  tint_ground(&box, {PaletteColour(system_green), 0.08});
  // The ground hangs on the widget as a named child object, so a second one left behind would be
  // counted here.
  EXPECT_EQ(box.findChildren<QObject*>(QStringLiteral("tintedGround")).size(), 1);
  // Colour and opacity both differ between the two calls, so either one kept from the first shows
  // up.
  EXPECT_EQ(marks_in_look::ground_out_of_look(box, system_green(marks_in_look::look(false)), 0.08),
            std::vector<std::string>{});
  // A null widget is allowed and has no ground colour.
  EXPECT_FALSE(ground_colour(nullptr));
}

}  // namespace tinted_ground_test
}  // namespace veltrix::ui
