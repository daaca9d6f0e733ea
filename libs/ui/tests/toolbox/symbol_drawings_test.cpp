// The symbols' kept drawings: each is drawn once and found after, at the size
// and device ratio asked for, and the cache keeping them lets them all go
// once it holds a few hundred kinds, so that drawings asked for in ever new
// colours or sizes are not held for the program's life. Every symbol, in an
// opaque and a translucent colour at the sizes the views ask for, is drawn
// while every thread of Qt's shared pool is held, and comes out pixel for
// pixel as the SVG drawn plainly in one go does.

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtSvg/QSvgRenderer>

#include <functional>
#include <string>
#include <vector>

#include "veltrix/testing/qt/pool_held.hpp"
#include "veltrix/ui/rig/report_parts.hpp"
#include "veltrix/ui/toolbox/empty_state.hpp"
#include "veltrix/ui/toolbox/severity_palette.hpp"
#include "veltrix/ui/toolbox/symbol_icon.hpp"

namespace veltrix::ui {
namespace symbol_drawings_test {

// A colour no other test asks for: a count of its renders is this test's own.
QColor colour_of(int i) { return QColor::fromRgb(0x31, i / 256, i % 256); }

TEST(SymbolDrawings, AreDrawnOnceAtTheirSizeAndLetGoTogetherPastTheirBound) {
  const QString name = QStringLiteral("cable.connector");
  const QColor first_colour = colour_of(0);
  const int before = symbol_renders(first_colour);
  const QPixmap first = symbol_pixmap(name, first_colour, 16, 2.0);
  EXPECT_EQ(symbol_renders(first_colour), before + 1);
  EXPECT_EQ(first.size(), QSize(32, 32));
  EXPECT_EQ(first.devicePixelRatio(), 2.0);
  EXPECT_EQ(first.deviceIndependentSize(), QSizeF(16, 16));

  // Asked again (another size is another drawing): found, not drawn again.
  EXPECT_EQ(symbol_pixmap(name, first_colour, 16, 2.0).cacheKey(), first.cacheKey());
  EXPECT_EQ(symbol_renders(first_colour), before + 1);
  const QPixmap smaller = symbol_pixmap(name, first_colour, 16, 1.0);
  EXPECT_EQ(smaller.size(), QSize(16, 16));
  EXPECT_EQ(symbol_renders(first_colour), before + 2);

  // More kinds than the cache keeps: the first is drawn anew when asked for
  // again, the same drawing.
  for (int i = 1; i <= 600; ++i) (void)symbol_pixmap(name, colour_of(i), 12);
  const QPixmap again = symbol_pixmap(name, first_colour, 16, 2.0);
  EXPECT_EQ(symbol_renders(first_colour), before + 3) << "the cache keeps every drawing ever asked for";
  EXPECT_EQ(again.devicePixelRatio(), 2.0);
  EXPECT_EQ(again.toImage(), first.toImage());
}

QPalette look(bool dark) {
  QPalette palette;
  palette.setColor(QPalette::Window, dark ? QColor(0x2b, 0x2b, 0x2b) : QColor(0xef, 0xef, 0xef));
  palette.setColor(QPalette::WindowText, dark ? QColor(0xe8, 0xe8, 0xea) : QColor(0x10, 0x10, 0x10));
  palette.setColor(QPalette::Highlight, dark ? QColor(0x35, 0x84, 0xe4) : QColor(0x30, 0x8c, 0xc6));
  return palette;
}

// How `symbol` reads on its window's ground: the contrast of its most opaque
// pixel, laid over the ground, against the ground.
double contrast_on_ground(const SymbolImage& symbol) {
  const QImage image = symbol.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  QColor inked(Qt::transparent);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y).alpha() > inked.alpha()) inked = image.pixelColor(x, y);
  const QColor ground = symbol.palette().color(QPalette::Window);
  const double a = inked.alphaF();
  const QColor laid = QColor::fromRgbF(a * inked.redF() + (1 - a) * ground.redF(),
                                       a * inked.greenF() + (1 - a) * ground.greenF(),
                                       a * inked.blueF() + (1 - a) * ground.blueF());
  return contrast_ratio(laid, ground);
}

// A mark made in one look is drawn in the other's colour once the look
// changes (the desktop going dark while the program runs): the unit pane's
// empty state drew its hand near black on the dark ground (1.3:1), as it
// was drawn in the light look's secondary text.
TEST(SymbolDrawings, AMarkInAPalettesColourFollowsTheLook) {
  struct Holder {
    const char* name;
    std::function<QWidget*(QWidget* window)> make;
  };
  const Holder holders[] = {
      {"empty state",
       [](QWidget* window) {
         return new EmptyState(QStringLiteral("hand.raised"), QStringLiteral("Left alone"), QString(), window);
       }},
      {"twin row",
       [](QWidget* window) { return new TwinRow("4D50:0A1B2D02", std::optional<std::uint16_t>(3), window); }},
      {"secondary text",
       [](QWidget* window) {
         return new SymbolImage(QStringLiteral("hand.raised"), PaletteColour(secondary_text), 14, window);
       }},
  };
  for (const Holder& holder : holders) {
    for (const bool dark_first : {false, true}) {
      SCOPED_TRACE(std::string(holder.name) + (dark_first ? ", dark then light" : ", light then dark"));
      QWidget window;
      window.setPalette(look(dark_first));
      QWidget* made = holder.make(&window);
      auto* symbol = qobject_cast<SymbolImage*>(made);
      if (!symbol) symbol = made->findChild<SymbolImage*>();
      ASSERT_TRUE(symbol);
      EXPECT_GE(contrast_on_ground(*symbol), 3.0) << "in the look it was made in";
      window.setPalette(look(!dark_first));
      EXPECT_GE(contrast_on_ground(*symbol), 3.0) << "in the look taken on after";
    }
  }
}

// The oracle: the symbol's SVG in `colour`, drawn plainly in one go on a
// pixmap `pixels` wide, as symbols were drawn before they were drawn in bands.
QImage plain_drawing(const QString& name, const QColor& colour, int pixels) {
  QFile file(QStringLiteral(":/symbols/%1.svg").arg(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray svg = file.readAll();
  svg.replace("\"#000\"", ("\"" + colour.name(QColor::HexRgb) + "\"").toLatin1());
  QSvgRenderer renderer(svg);
  QPixmap pixmap(pixels, pixels);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(colour.alphaF());
  renderer.render(&painter);
  painter.end();
  return pixmap.toImage();
}

TEST(SymbolDrawings, EveryOneIsThePlainDrawingToThePixelAndWaitsForNoPool) {
  const QStringList names = QDir(QStringLiteral(":/symbols")).entryList({QStringLiteral("*.svg")}, QDir::Files);
  ASSERT_GT(names.size(), 60);
  // Colours no other test asks for, so that each drawing is made here.
  const QColor colours[] = {QColor(0x21, 0x43, 0x65), QColor(0x21, 0x43, 0x66, 140)};
  struct Drawing {
    QString name;
    QColor colour;
    int side;
    qreal ratio;
    QPixmap drawn;
  };
  std::vector<Drawing> drawings;
  for (const QString& file : names) {
    // Held a symbol at a time: the holders' patience is far longer than
    // one symbol's drawings take on the busiest machine.
    const QString name = file.chopped(4);
    testing::PoolHeld held(*QThreadPool::globalInstance());
    for (const QColor& colour : colours)
      for (const int side : {13, 16, 24, 48})
        for (const qreal ratio : {1.0, 2.0})
          drawings.push_back({name, colour, side, ratio, symbol_pixmap(name, colour, side, ratio)});
    ASSERT_TRUE(held.release()) << name.toStdString() << ": its drawing waited for the pool";
  }
  int apart = 0;
  for (const Drawing& drawing : drawings) {
    const int pixels = qRound(drawing.side * drawing.ratio);
    const QImage expected = plain_drawing(drawing.name, drawing.colour, pixels);
    ASSERT_FALSE(expected.isNull()) << drawing.name.toStdString();
    if (drawing.drawn.toImage() == expected) continue;
    if (++apart <= 8)
      ADD_FAILURE() << drawing.name.toStdString() << " at " << pixels << " pixels, alpha "
                    << drawing.colour.alpha() << ": not the plain drawing";
  }
  EXPECT_EQ(apart, 0) << "of " << drawings.size() << " drawings";
}

}  // namespace symbol_drawings_test
}  // namespace veltrix::ui
