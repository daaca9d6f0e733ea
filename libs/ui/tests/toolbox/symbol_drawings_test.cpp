// The symbols' kept drawings: each is drawn once and found after, at the size
// and device ratio asked for, and the cache keeping them lets them all go
// once it holds a few hundred kinds, so that drawings asked for in ever new
// colours or sizes are not held for the program's life.

#include <gtest/gtest.h>

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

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

}  // namespace symbol_drawings_test
}  // namespace veltrix::ui
